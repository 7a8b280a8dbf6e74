/*
 * Seeds the emulator's database and documents with demo data for the dashboard. semear always
 * inserts two accounts, and for any seed other than "vazia" it adds eight subscriptions with their
 * bot settings, Robux orders, carts, support visits, versions, verification settings, invoices and
 * an AI notice. assinatura and guild_online only build JSON. por_assinatura, pedido_robux and
 * carrinho insert rows, and semear_bot writes the per-bot documents. The tables contas,
 * assinaturas, membros, pedidos, carrinhos and avisos_ia must already exist.
 */
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Created 90 days ago, next billing in 12 days except for "pendente", which gets null. The AI
// quota shows 84 of 100 messages left.
json assinatura(const std::string& id, const std::string& status, const std::string& nome,
                const std::vector<std::string>& sistemas, double valor, json guild, bool ia = true) {
  return {{"assinatura",
           {{"id", id},
            {"status", status},
            {"created_at", agora_iso(-86400 * 90)},
            {"proximo_faturamento", status == "pendente" ? json(nullptr) : json(agora_iso(86400 * 12))},
            {"periodicidade", "mensal"},
            {"valor_mensal", valor}}},
          {"bot",
           {{"nome_bot", nome},
            {"descricao", "Bot de " + nome},
            {"features", {{"sistemas", sistemas}, {"adicionais", json::array()}}},
            {"avatar_data", nullptr},
            {"banner_data", nullptr},
            {"ia_enabled", ia},
            {"motor_ia", "ia-incluido"}}},
          {"guild", guild},
          {"ia_mensagens", {{"estado", "ok"}, {"restantes", 84}, {"limite", 100}, {"quando_acabar", "parar"}}},
          {"suporte", false}};
}

// The application id ends with the guild id's last three digits, so "900000000000000104" gives
// "1180000000000000104". The id needs at least three characters. square_last_status is "running"
// only when online.
json guild_online(const std::string& id, const std::string& nome, int membros, const std::string& status = "online") {
  return {{"token_configurado", true},
          {"token_status", "valido"},
          {"bot_status", status},
          {"square_last_status", status == "online" ? "running" : "stopped"},
          {"guild_id", id},
          {"guild_name", nome},
          {"discord_application_id", "1180000000000000" + id.substr(id.size() - 3)},
          {"membros_total", membros}};
}

void por_assinatura(Emulador& em, const std::string& dono, int ordem, const json& a) {
  // The row id is taken from the record's own assinatura.id, and `ordem` is its position in the
  // owner's list.
  em.banco.executar("INSERT INTO assinaturas (id, dono, ordem, corpo) VALUES (?, ?, ?, ?)",
                    {a["assinatura"]["id"], dono, ordem, a.dump()});
}

void pedido_robux(Emulador& em, const std::string& a, int n, int robux, double valor, const std::string& status,
                  std::int64_t ha_s, bool gamepass = false) {
  const std::string numero = std::to_string(n);
  // Customers rotate over seven names. Order 1041 gives 1041 % 7 = 5, so "cliente6" with Discord
  // id "…105".
  const std::string cliente = "cliente" + std::to_string(n % 7 + 1);
  json p = {{"numero", numero},
            {"clienteDiscord", cliente},
            {"clienteDiscordId", "3100000000000000" + std::to_string(100 + n % 7)},
            {"avatarUrl", nullptr},
            {"nickRoblox", "Roblox_" + cliente},
            {"valor", valor},
            {"status", status},
            {"quando", agora_iso(-ha_s)},
            {"entregueEm", status.rfind("entregue", 0) == 0 ? json(agora_iso(-ha_s + 120)) : json(nullptr)},
            {"passUrl", "https://www.roblox.com/game-pass/" + std::to_string(900000 + n)},
            {"perfilUrl", "https://www.roblox.com/users/" + std::to_string(700000 + n) + "/profile"}};
  // Game-pass orders carry an item text in place of a Robux amount. Robux orders are delivered by
  // "grupo" when the number is a multiple of 5, for example 1045.
  if (gamepass)
    p["itens"] = "1× Passe VIP (Simulador de Pesca)";
  else {
    p["robux"] = robux;
    p["metodoEntrega"] = n % 5 == 0 ? "grupo" : "gamepass";
  }
  em.banco.executar("INSERT INTO pedidos (assinatura, tipo, numero, quando, corpo) VALUES (?, ?, ?, ?, ?)",
                    {a, gamepass ? "gamepass" : "robux", numero, p["quando"], p.dump()});
}

void carrinho(Emulador& em, const std::string& a, int n, const std::string& status, int centavos,
              const std::string& produto, const std::string& produto_id, std::int64_t ha_s) {
  // The cart id is the subscription plus "-car-" and the number. The author rotates over five
  // buyers, the cart was updated 300 s after opening, and it has one "aberto" event.
  const std::string id = a + "-car-" + std::to_string(n);
  json c = {{"id", id},
            {"ticket_local_id", n},
            {"painel_id", "painel-loja"},
            {"autor_nome", "comprador" + std::to_string(n % 5 + 1)},
            {"autor_discord_id", "3200000000000000" + std::to_string(100 + n % 5)},
            {"autor_avatar_url", nullptr},
            {"assumido_por_nome", nullptr},
            {"itens", json::array({{{"quantidade", 1},
                                    {"nome", produto},
                                    {"produtoId", produto_id},
                                    {"variacao", nullptr},
                                    {"valorCentavos", centavos}}})},
            {"valor_centavos", centavos},
            {"status", status},
            {"tipo", "carrinho"},
            {"aberto_em", agora_iso(-ha_s)},
            {"atualizado_em", agora_iso(-ha_s + 300)},
            {"canal_nome", "carrinho-" + std::to_string(n)},
            {"eventos", json::array({{{"tipo", "aberto"}, {"extra", nullptr}, {"em", agora_iso(-ha_s)}}})}};
  em.banco.executar("INSERT INTO carrinhos (id, assinatura, ticket_local_id, aberto_em, corpo) VALUES (?, ?, ?, ?, ?)",
                    {id, a, n, c["aberto_em"], c.dump()});
}

// Every product uses stock delivery on panel "painel-loja". The price is in cents.
json produto(const std::string& id, const std::string& nome, int preco, int estoque) {
  return {{"id", id},
          {"apelido", nome},
          {"nome", nome},
          {"descricao", "Entrega na hora pelo privado."},
          {"emoji", "📦"},
          {"precoCentavos", preco},
          {"variacoes", json::array()},
          {"ativo", true},
          {"tipoEntrega", "estoque"},
          {"modoEstoque", "itens"},
          {"estoqueAtual", estoque},
          {"painelIds", json::array({"painel-loja"})},
          {"painelOrdem", json::object()},
          {"painelVisual", json::object()},
          {"postagem", nullptr}};
}

void semear_bot(Emulador& em, const std::string& a, bool robux, bool vendas, bool ligado = true) {
  auto& d = em.documentos;
  // Every bot gets runtime settings, a server state and an empty support list. The support list is
  // overwritten later for sub-robux, so this must run first.
  d.por(a, "runtime-settings",
        {{"presence", {{"status", "online"}, {"atividade", "jogando"}}},
         {"timezone_name", "America/Sao_Paulo"},
         {"theme", {{"brand_color", "#1298db"}, {"brand_image_url", nullptr}}},
         {"pix",
          {{"enabled", false},
           {"tipo", "aleatoria"},
           {"key", nullptr},
           {"key_mascarada", false},
           {"receiver_name", nullptr},
           {"receiver_city", nullptr}}},
         {"presence_texto", nullptr},
         {"presence_texto_padrao", "Vendendo com a Kora"},
         {"bio_padrao", "Bot oficial da loja, feito com a Kora Dudi."}});
  // A running bot started three hours ago. A stopped one has inicio_ms 0.
  d.por(a, "servidor",
        ligado ? json{{"running", true}, {"inicio_ms", agora_ms() - 3LL * 3600 * 1000}}
               : json{{"running", false}, {"inicio_ms", 0}});
  d.por(a, "suporte", {{"acessos", json::array()}});
  if (robux) {
    d.por(a, "kd-saude",
          {{"cookieValido", true},
           {"cookieCheckadoHa", agora_iso(-600)},
           {"canaryEstavel", true},
           {"saldoEstoque", 48250}});
    d.por(a, "kd-settings",
          {{"precoPorMil", 34.9},
           {"precoGamepassPorMil", 38.5},
           {"robuxMin", 100},
           {"robuxMax", 50000},
           {"maxCarrinhosRobuxPorCliente", 2},
           {"maxCarrinhosGamepassPorCliente", 2},
           {"timeoutSemQrMin", 15},
           {"timeoutComQrMin", 30},
           {"pausaRobux", false},
           {"pausaGamepass", false},
           {"pausaGrupo", false},
           {"pausaMotivo", nullptr},
           {"entregaAutomatica", true},
           {"travaAutoRobux", 10000}});
    d.por(a, "kd-pagamento",
          {{"bancoAtivo", "mercadopago"},
           {"bancos",
            json::array({{{"id", "mercadopago"},
                          {"nome", "Mercado Pago"},
                          {"configurado", true},
                          {"temCertificado", false},
                          {"campos", json::array({{{"chave", "access_token"}, {"rotulo", "Access token"}}})}},
                         {{"id", "efi"},
                          {"nome", "Efí"},
                          {"configurado", false},
                          {"temCertificado", false},
                          {"campos", json::array({{{"chave", "client_id"}, {"rotulo", "Client ID"}},
                                                  {{"chave", "client_secret"}, {"rotulo", "Client secret"}}})}}})}});
    const std::int64_t h = 3600;
    const char* status[] = {"entregue_auto",   "entregue_auto", "aguardando_pagamento", "aguarda_aprovacao",
                            "entregue_manual", "problema",      "entregue_auto",        "reembolsado",
                            "na_fila",         "entregue_auto"};
    // Orders 1041..1050 cycle through 1000 to 4000 Robux at 34.9 per thousand. Age is (10 - i) *
    // 1800 + i * 600 s, so order 1041 is 5 h old and 1050 is 2 h old.
    for (int i = 0; i < 10; ++i)
      pedido_robux(em, a, 1041 + i, 1000 * (i % 4 + 1), 34.9 * (i % 4 + 1), status[i], (10 - i) * h / 2 + i * 600);
    pedido_robux(em, a, 1060, 0, 19.9, "entregue_auto", 2 * h, true);
    pedido_robux(em, a, 1061, 0, 9.9, "na_fila", h / 3, true);
    pedido_robux(em, a, 1062, 0, 24.9, "entregue_auto", 30 * h, true);
  }
  if (vendas) {
    d.por(a, "ks-config",
          {{"aplicado_version", 1},
           {"abertura_modo_efetivo", "botao"},
           {"config",
            {{"sistema_vendas_ativo", true},
             {"botao_duvida_ativo", true},
             {"termos_ativo", false},
             {"termos_texto", ""},
             {"termos_modo", "botao"},
             {"repostagem_ativo", false},
             {"comandos_publicos", true},
             {"abertura_modo", "botao"},
             {"carrinho_expira_min_padrao", 30},
             {"pagamento_expira_min_padrao", 15}}}});
    d.por(a, "ks-catalogo",
          {{"produtos", json::array({produto("prod-1", "Conta Premium 30 dias", 1990, 12),
                                     produto("prod-2", "Pacote de Moedas 1000", 990, 3),
                                     produto("prod-3", "Chave de Ativação", 4990, 0)})}});
    // Only a sales-only bot gets an empty payment document. A combo bot keeps the Robux banks
    // written above.
    if (!robux) d.por(a, "kd-pagamento", {{"bancoAtivo", nullptr}, {"bancos", json::array()}});
    const std::int64_t h = 3600;
    carrinho(em, a, 301, "entregue", 1990, "Conta Premium 30 dias", "prod-1", h);
    carrinho(em, a, 302, "pago", 990, "Pacote de Moedas 1000", "prod-2", 2 * h);
    carrinho(em, a, 303, "aguardando_pagamento", 4990, "Chave de Ativação", "prod-3", h / 4);
    carrinho(em, a, 304, "aberto", 1990, "Conta Premium 30 dias", "prod-1", h / 10);
    carrinho(em, a, 305, "entregue", 990, "Pacote de Moedas 1000", "prod-2", 30 * h);
    carrinho(em, a, 306, "expirado", 1990, "Conta Premium 30 dias", "prod-1", 50 * h);
  }
}

}  // namespace

void semear(Emulador& em, const std::string& semente) {
  auto& b = em.banco;
  b.executar("INSERT INTO contas (id, username, email, avatar_url, discord_id, is_admin) VALUES (?, ?, ?, ?, ?, 0)",
             {"conta-1", "dono_demo", "dono@demo.koradudi.com.br", nullptr, "310000000000000001"});
  b.executar("INSERT INTO contas (id, username, email, avatar_url, discord_id, is_admin) VALUES (?, ?, ?, ?, ?, 0)",
             {"conta-2", "loja_parceira", "parceira@demo.koradudi.com.br", nullptr, "310000000000000002"});
  // The "vazia" seed stops here with only the two accounts. Any other name gets the full demo.
  if (semente == "vazia") return;

  por_assinatura(em, "conta-1", 1,
                 assinatura("sub-robux", "ativa", "Kora Robux Store", {"sis-robux"}, 49.9,
                            guild_online("900000000000000101", "Robux Barato", 5421)));
  por_assinatura(em, "conta-1", 2,
                 assinatura("sub-vendas", "ativa", "Loja Digital", {"sis-vendas"}, 39.9,
                            guild_online("900000000000000102", "Loja Digital", 1320)));
  por_assinatura(em, "conta-1", 3,
                 assinatura("sub-tickets", "ativa", "Atendimento", {"sis-tickets"}, 19.9,
                            guild_online("900000000000000103", "Suporte Geral", 880)));
  por_assinatura(em, "conta-1", 4,
                 assinatura("sub-oauth", "ativa", "Verificador", {"sis-oauth2"}, 19.9,
                            guild_online("900000000000000104", "Comunidade Verificada", 2310, "offline")));
  por_assinatura(em, "conta-1", 5,
                 assinatura("sub-combo", "ativa", "Mega Loja", {"sis-robux", "sis-vendas", "sis-tickets"}, 89.9,
                            guild_online("900000000000000105", "Mega Loja", 10250)));
  // The pending subscription has no guild and no next billing date.
  por_assinatura(em, "conta-1", 6, assinatura("sub-pendente", "pendente", "Bot Novo", {"sis-vendas"}, 39.9, nullptr));
  por_assinatura(em, "conta-1", 7,
                 assinatura("sub-vencida", "cancelada", "Loja Antiga", {"sis-tickets"}, 19.9,
                            guild_online("900000000000000107", "Loja Antiga", 140, "offline")));
  por_assinatura(em, "conta-2", 8,
                 assinatura("sub-equipe", "ativa", "Loja da Parceira", {"sis-vendas"}, 39.9,
                            guild_online("900000000000000108", "Parceira Store", 640)));
  // conta-1 is also a member of conta-2's subscription.
  b.executar("INSERT INTO membros (assinatura, conta) VALUES ('sub-equipe', 'conta-1')");

  semear_bot(em, "sub-robux", true, false);
  semear_bot(em, "sub-vendas", false, true);
  semear_bot(em, "sub-tickets", false, false);
  // The verification bot is seeded as stopped, matching its offline guild.
  semear_bot(em, "sub-oauth", false, false, false);
  semear_bot(em, "sub-combo", true, true);
  semear_bot(em, "sub-equipe", false, true);
  // Four recent support visits: the notice lists three and "e mais 1".
  json acessos = json::array();
  const char* const feitos[][2] = {{"Ana (suporte)", "conferiu o token do bot"},
                                   {"Ana (suporte)", "reiniciou o bot"},
                                   {"Caio (suporte)", "olhou os pedidos com problema"},
                                   {"Caio (suporte)", "ajustou o preço do milheiro"}};
  // The visits are 2, 22, 42 and 62 hours old. Ids run acesso-4 down to acesso-1, so the newest
  // has the highest number.
  for (int i = 0; i < 4; ++i) {
    // Stored without a zone, the way the service sends them (read as UTC).
    auto quando = agora_iso(-3600LL * (2 + 20 * i));
    // Only a trailing 'Z' is removed. An empty string is left as it is.
    if (!quando.empty() && quando.back() == 'Z') quando.pop_back();
    acessos.push_back(
        {{"id", "acesso-" + std::to_string(4 - i)}, {"quem", feitos[i][0]}, {"texto", feitos[i][1]}, {"em", quando}});
  }
  em.documentos.por("sub-robux", "suporte", {{"acessos", acessos}});
  // One bot a version behind, so the side bar offers the update.
  auto versoes = documento_padrao("versoes");
  versoes["instalada"] = "3.1.0";
  versoes["atualizado"] = false;
  // Only the entry whose versao is "3.1.0" is marked installed.
  for (auto& v : versoes["versoes"]) v["instalada"] = v["versao"] == "3.1.0";
  em.documentos.por("sub-robux", "versoes", versoes);
  // The member counts stored here are replaced on every read by the verification routes, which
  // count the member table.
  em.documentos.por("sub-oauth", "oauth",
                    {{"enabled", true},
                     {"verified_role_id", "950000000000000001"},
                     {"welcome_role_ids", json::array()},
                     {"log_channel_id", nullptr},
                     {"min_account_age_days", 7},
                     {"success_message", "Pronto, você foi verificado!"},
                     {"panel_title", "Verificação"},
                     {"button_label", "Verificar"},
                     {"client_secret_configurado", true},
                     {"callback_url", "https://api.koradudi.com.br/oauth/callback"},
                     {"verification_url", "https://koradudi.com.br/verificar/sub-oauth"},
                     {"application_id", "1180000000000000104"},
                     {"guild_name", "Comunidade Verificada"},
                     {"membros_ativos", 1873},
                     {"membros_revogados", 41}});
  // Invoices are stored under the account key "conta:conta-1". The pending one belongs to
  // sub-pendente, and the paid one was paid 600 s after it was created, 18 days ago.
  em.documentos.por("conta:conta-1", "faturas",
                    {{"itens", json::array({{{"id", "fat-1"},
                                             {"subscription_id", "sub-pendente"},
                                             {"nome_bot", "Bot Novo"},
                                             {"descricao", "Bot de Carrinho · mensal"},
                                             {"valor", 39.9},
                                             {"status", "pendente"},
                                             {"created_at", agora_iso(-3600)},
                                             {"paid_at", nullptr},
                                             {"pix_qr_code", "00020126580014br.gov.bcb.pix0136demo-fatura-1"}},
                                            {{"id", "fat-0"},
                                             {"subscription_id", "sub-robux"},
                                             {"nome_bot", "Kora Robux Store"},
                                             {"descricao", "Bot de Robux · mensal"},
                                             {"valor", 49.9},
                                             {"status", "pago"},
                                             {"created_at", agora_iso(-86400 * 18)},
                                             {"paid_at", agora_iso(-86400 * 18 + 600)},
                                             {"pix_qr_code", nullptr}}})}});
  // An unread notice from 5 minutes ago, with its body stored as JSON text. The three units it
  // mentions match prod-2's seeded stock of 3.
  b.executar("INSERT INTO avisos_ia (id, conta, lido, criado_em, corpo) VALUES (?, ?, 0, ?, ?)",
             {"aviso-1", "conta-1", agora_iso(-300),
              json{{"id", "aviso-1"},
                   {"titulo", "Estoque baixo"},
                   {"bot", "Loja Digital"},
                   {"corpo", "O Pacote de Moedas 1000 tem só 3 unidades."},
                   {"assinatura_id", "sub-vendas"},
                   {"abrir", "produtos"}}
                  .dump()});
}

}  // namespace emu
