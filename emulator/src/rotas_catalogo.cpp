// Public catalogue, sign-up, invoices and checkout.
#include "areas.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

const json& features() {
  static const json f = {
      {"sistemas_principais", json::array({{{"slug", "sis-robux"},
                                            {"nome", "Kora Delivery"},
                                            {"preco_mensal", 49.9},
                                            {"descricao", "Vende Robux e Game Pass por PIX e entrega sozinho."},
                                            {"disponivel", true}},
                                           {{"slug", "sis-tickets"},
                                            {"nome", "Tickets"},
                                            {"preco_mensal", 19.9},
                                            {"descricao", "Atendimento por tickets com painel e avaliação."},
                                            {"disponivel", true}},
                                           {{"slug", "sis-vendas"},
                                            {"nome", "Kora Market"},
                                            {"preco_mensal", 39.9},
                                            {"descricao", "Loja com carrinho privado e entrega automática."},
                                            {"disponivel", true}},
                                           {{"slug", "sis-oauth2"},
                                            {"nome", "Verificação"},
                                            {"preco_mensal", 19.9},
                                            {"descricao", "Verifica membros e puxa de volta pro servidor."},
                                            {"disponivel", true}}})},
      {"adicionais", json::array({{{"slug", "bio"},
                                   {"nome", "Bio personalizada"},
                                   {"descricao", "Troque a bio do bot no Discord."},
                                   {"preco_mensal", 4.9}},
                                  {{"slug", "backup"},
                                   {"nome", "Backup diário"},
                                   {"descricao", "Cópia diária das configurações."},
                                   {"preco_mensal", 6.9}}})},
      {"motores_ia", json::array({{{"slug", "ia-incluido"},
                                   {"nome", "Kora IA Incluída"},
                                   {"preco_mensal", 0},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 100}}}},
                                  {{"slug", "ia-plus"},
                                   {"nome", "Kora IA Plus"},
                                   {"preco_mensal", 29.9},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 2000}}}},
                                  {{"slug", "ia-escala"},
                                   {"nome", "Kora IA Escala"},
                                   {"preco_mensal", 0},
                                   {"disponivel", true},
                                   {"metadata_json", {{"sob_consulta", true}}}}})}};
  return f;
}

double preco_de(const json& sistemas, const json& adicionais) {
  double total = 0;
  for (const auto& s : sistemas)
    for (const auto& f : features()["sistemas_principais"])
      if (f["slug"] == s) total += f["preco_mensal"].get<double>();
  for (const auto& s : adicionais)
    for (const auto& f : features()["adicionais"])
      if (f["slug"] == s) total += f["preco_mensal"].get<double>();
  return total;
}

void rotas_catalogo(httplib::Server& srv, Emulador& em) {
  srv.Get("/catalogo/features", [](const httplib::Request&, httplib::Response& res) { responder(res, features()); });
  srv.Get("/catalogo/planos", [](const httplib::Request&, httplib::Response& res) {
    responder(res, json::array({{{"slug", "robux"},
                                 {"subtitulo", "Robux e Game Pass no automático"},
                                 {"beneficios", {"PIX com entrega automática", "Estoque e grupo", "Relatórios"}}},
                                {{"slug", "tickets"},
                                 {"subtitulo", "Atendimento organizado"},
                                 {"beneficios", {"Painéis de ticket", "Avaliação", "Transcrições"}}},
                                {{"slug", "carrinho"},
                                 {"subtitulo", "Sua loja no Discord"},
                                 {"beneficios", {"Carrinho privado", "Cupons", "Entrega automática"}}},
                                {{"slug", "oauth"},
                                 {"subtitulo", "Membros verificados"},
                                 {"beneficios", {"Verificação OAuth2", "Puxar membros", "Modelo de servidor"}}}}));
  });
  srv.Get("/catalogo/regras-ia-fixas", [](const httplib::Request&, httplib::Response& res) {
    responder(res, json::array({"Nunca pede senha nem código de ninguém.", "Não promete o que a loja não vende."}));
  });

  srv.Post("/configurador/preco", [](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    responder(res, {{"total_mensal",
                     preco_de(corpo->value("sistemas", json::array()), corpo->value("adicionais", json::array()))}});
  });
  srv.Post("/configurador", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto sistemas = corpo->value("sistemas", json::array());
    if (!sistemas.is_array() || sistemas.empty())
      return falhar(res, 400, "SISTEMA_OBRIGATORIO", "Escolha pelo menos um tipo de bot.");
    const auto id = "cfg-" + std::to_string(agora_ms());
    (*corpo)["total_mensal"] = preco_de(sistemas, corpo->value("adicionais", json::array()));
    em.documentos.por("conta:" + em.conta_exigida(req), id, *corpo);
    responder(res, {{"id", id}, {"total_mensal", (*corpo)["total_mensal"]}});
  });
  srv.Post("/checkout", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto cfg = texto_ou(*corpo, "bot_config_id");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      auto c = em.documentos.ler("conta:" + conta, cfg, nullptr);
      if (!c.contains("sistemas")) return falhar(res, 404, "CONFIG_NAO_ENCONTRADA", "Não achei essa configuração.");
      const bool anual = c.value("periodicidade", std::string("mensal")) == "anual";
      const double mensal = c.value("total_mensal", 0.0);
      auto pedido = criar_pedido_pix(em, conta, anual ? mensal * 10 : mensal, "Novo bot");
      responder(res, {{"order", pedido}, {"subscription_id", nullptr}});
    });
  });
  srv.Get(R"(/checkout/([^/]+))", [&em](const httplib::Request& req, httplib::Response& res) {
    auto l = em.banco.um("SELECT corpo FROM checkouts WHERE order_id = ? AND conta = ?",
                         {req.matches[1].str(), em.conta_exigida(req)});
    if (l.is_null()) return falhar(res, 404, "PEDIDO_NAO_ENCONTRADO", "Não achei esse pedido.");
    responder(res, json::parse(l["corpo"].get<std::string>()));
  });
}

// Two invoices of the sign-in account: one waiting for its PIX, one paid.
void semear_catalogo(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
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
}

}  // namespace

Area area_catalogo() {
  return {"catalogo",
          rotas_catalogo,
          {{Escopo::conta, "/faturas", "faturas", {{"itens", json::array()}}, Escrita::nenhuma, Forma::lista}},
          semear_catalogo};
}

}  // namespace emu
