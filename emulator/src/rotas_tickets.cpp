// The ticket bot: its tickets (stored beside the store carts in the ticket collection), what
// the bot does with a ticket command, and the service figures of `tickets/numeros`.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"
#include "tickets.hpp"

namespace emu {

namespace {

std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// Ids of the subscription's ticket panels.
std::vector<std::string> paineis_ticket(Emulador& em, const std::string& a) {
  // A missing or non-array "itens" gives an empty list, and a ticket panel without an "id" adds an
  // empty string to it.
  std::vector<std::string> ids;
  const auto doc = em.documentos.ler(a, "paineis", documento_padrao("paineis"));
  if (doc.contains("itens") && doc["itens"].is_array())
    for (const auto& p : doc["itens"])
      if (p.value("tipo", std::string()) == "ticket") ids.push_back(p.value("id", std::string()));
  return ids;
}

// Tickets share the carrinhos table with store carts, so a row counts as a ticket only when its
// body's painel_id is one of the subscription's ticket panel ids. Rows come newest first by the
// aberto_em column.
std::vector<json> tickets_de(Emulador& em, const std::string& a) {
  const auto ids = paineis_ticket(em, a);
  std::vector<json> lista;
  for (const auto& l :
       em.banco.consultar("SELECT corpo FROM carrinhos WHERE assinatura = ? ORDER BY aberto_em DESC", {a})) {
    // Each body is JSON text; json::parse throws on a malformed body, and the exception leaves
    // this function.
    auto t = json::parse(l["corpo"].get<std::string>());
    if (std::find(ids.begin(), ids.end(), t.value("painel_id", std::string())) != ids.end())
      lista.push_back(std::move(t));
  }
  return lista;
}

// Parses the leading "YYYY-MM-DDTHH:MM:SS" as UTC through timegm. strptime stops after the
// seconds, so a trailing fraction or zone suffix is ignored. Text that does not parse gives 0.
std::int64_t segundos(const std::string& iso_) {
  std::tm tm{};
  if (strptime(iso_.c_str(), "%Y-%m-%dT%H:%M:%S", &tm) == nullptr) return 0;
  return timegm(&tm);
}

// The vector is taken by value, so sorting leaves the caller's copy alone. Empty gives JSON null,
// an odd count gives the middle value, and an even count averages the two middle ones: {3,9,1,5}
// sorts to {1,3,5,9} and gives (3+5)/2 = 4.
json mediana(std::vector<double> v) {
  if (v.empty()) return nullptr;
  std::sort(v.begin(), v.end());
  const auto n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

json numeros(Emulador& em, const std::string& a, int dias) {
  const auto desde = agora_iso(-86400LL * dias);
  const auto doc = em.documentos.ler(a, "paineis", documento_padrao("paineis"));
  std::map<std::string, std::string> nomes;
  for (const auto& p : doc.value("itens", json::array())) nomes[p.value("id", "")] = p.value("nome", "painel");
  int abertos = 0, abertos_agora = 0, avaliados = 0;
  double soma_notas = 0;
  // All five rating keys start at zero, so the answer always lists every star level even when
  // nobody rated.
  json notas = {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}};
  std::map<std::string, int> por_dia, atendentes, por_painel;
  std::vector<double> assumir, fechar;
  for (const auto& t : tickets_de(em, a)) {
    // abertos_agora counts every unclosed ticket regardless of age. Everything after the continue
    // counts only tickets opened inside the window.
    if (t.value("status", "") != "fechado") ++abertos_agora;
    const auto aberto = t.value("aberto_em", "");
    if (aberto < desde) continue;
    ++abertos;
    ++por_dia[aberto.substr(0, 10)];
    ++por_painel[nomes[t.value("painel_id", "")]];
    // A null assumido_por_nome (never assumed) is skipped, so only tickets with a named attendant
    // count.
    if (t["assumido_por_nome"].is_string()) ++atendentes[t["assumido_por_nome"].get<std::string>()];
    if (t["avaliacao"].is_number_integer()) {
      const int n = t["avaliacao"].get<int>();
      ++avaliados;
      soma_notas += n;
      notas[std::to_string(n)] = notas[std::to_string(n)].get<int>() + 1;
    }
    for (const auto& e : t.value("eventos", json::array())) {
      // Minutes from opening to each event. A seeded ticket assumed 12 minutes after opening adds
      // 12.0 to assumir, and one closed 3 hours in adds 180.0 to fechar.
      const double min = static_cast<double>(segundos(e.value("em", "")) - segundos(aberto)) / 60.0;
      if (e.value("tipo", "") == "assumido") assumir.push_back(min);
      if (e.value("tipo", "") == "fechado") fechar.push_back(min);
    }
  }
  json serie = json::array();
  // The series runs from oldest to newest. With dias = 3, i takes 2, 1 and 0: two days ago,
  // yesterday, today. A day with no tickets gets 0.
  for (int i = dias - 1; i >= 0; --i) {
    const auto dia = agora_iso(-86400LL * i).substr(0, 10);
    serie.push_back({{"dia", dia}, {"abertos", por_dia.count(dia) ? por_dia[dia] : 0}});
  }
  // Map iteration yields names in ascending order, and stable_sort by descending count keeps that
  // alphabetical order among ties.
  const auto ordenar = [](const std::map<std::string, int>& m, const char* campo) {
    std::vector<std::pair<std::string, int>> v(m.begin(), m.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    json lista = json::array();
    for (const auto& [nome, n] : v) lista.push_back({{"nome", nome}, {campo, n}});
    return lista;
  };
  // nota_media is null when nothing was rated, which avoids dividing by zero avaliados.
  return {{"abertos", abertos},
          {"abertos_agora", abertos_agora},
          {"assumir_min", mediana(assumir)},
          {"fechar_min", mediana(fechar)},
          {"nota_media", avaliados ? json(soma_notas / avaliados) : json(nullptr)},
          {"avaliados", avaliados},
          {"notas", notas},
          {"dias", serie},
          {"atendentes", ordenar(atendentes, "assumidos")},
          {"por_painel", ordenar(por_painel, "abertos")}};
}

void rotas_tickets(Servidor& srv, Emulador& em) {
  srv.Get(rota("/tickets/numeros"), [&em](const httplib::Request& req, httplib::Response& res) {
    // dias comes from the query as an integer, defaulting to 30 and held between 1 and 365.
    responder(res, numeros(em, req.matches[1], inteiro_param(req, "dias", 30, 1, 365)));
  });
}

// Builds a full ticket panel document with three subject options, fixed channel ids and the ticket
// buttons. Its "tipo" of "ticket" is what paineis_ticket filters on, and its timestamps are
// relative to now: created 40 days ago, updated 2 days ago.
json painel_ticket(const std::string& id, const std::string& nome) {
  return {{"id", id},
          {"tipo", "ticket"},
          {"nome", nome},
          {"embed_titulo", "Central de Atendimento"},
          {"embed_descricao", "Escolha o assunto e a equipe certa te atende."},
          {"embed_cor", "#5865F2"},
          {"embed_rodape", nullptr},
          {"embed_imagem", nullptr},
          {"thumbnail_url", nullptr},
          {"tipo_abertura", "select"},
          {"botao_texto", "Abrir ticket"},
          {"botao_estilo", "secondary"},
          {"botao_emoji", nullptr},
          {"select_placeholder", "Escolha o assunto"},
          {"opcoes", json::array({{{"id", "op7k2m9q"},
                                   {"rotulo", "Compras"},
                                   {"descricao", "Dúvidas sobre um pedido"},
                                   {"emoji", "🛒"},
                                   {"cargos", json::array({"950000000000000003"})}},
                                  {{"id", "op3x8v1z"},
                                   {"rotulo", "Suporte técnico"},
                                   {"descricao", nullptr},
                                   {"emoji", "🛠️"},
                                   {"cargos", json::array()}},
                                  {{"id", "op9w4n6b"},
                                   {"rotulo", "Parcerias"},
                                   {"descricao", "Quer divulgar com a gente?"},
                                   {"emoji", nullptr},
                                   {"cargos", json::array()}}})},
          {"pergunta", "Qual sua dúvida?"},
          {"pergunta_placeholder", "Descreva sua dúvida"},
          {"blocos", json::array()},
          {"ordem", nullptr},
          {"categoria_ticket_id", "960000000000000008"},
          {"canal_destino_id", "960000000000000001"},
          {"publicado_canal_id", "960000000000000001"},
          {"mensagem_id", "1310000000000000101"},
          {"msg_abertura", nullptr},
          {"msg_assumido", nullptr},
          {"msg_fechado", nullptr},
          {"botoes_ticket", json::array({"assumir", "transferir", "prioridade", "fechar", "fechar_motivo"})},
          {"inatividade_aviso_min", 60},
          {"inatividade_fechar_min", 360},
          {"canal_logs_id", "960000000000000003"},
          {"avaliacao_ativa", true},
          {"reabrir_dias", 7},
          {"criado_em", agora_iso(-86400 * 40)},
          {"updated_at", agora_iso(-86400 * 2)}};
}

// One seeded ticket. n sets the local number (40 + n) and the author id suffix, and ha_s is the
// ticket's age in seconds. For the json fields, null means absent and a string or number means
// present.
struct Semente_ticket {
  int n;
  const char* status;
  const char* autor;
  json prioridade;
  json atendente;
  json avaliacao;
  std::int64_t ha_s;
  json motivo;
};

void guardar_ticket(Emulador& em, const std::string& a, const std::string& painel, const Semente_ticket& s) {
  // For example, n = 3 gives numero 43 and id "<subscription>-tk-43".
  const int numero = 40 + s.n;
  const std::string id = a + "-tk-" + std::to_string(numero);
  const auto aberto = agora_iso(-s.ha_s);
  // Events are pushed in time order: assumed at +12 min, priority at +15, pix at +20, closed at +3
  // h. atualizado_em takes the last event's time, so the pushes must stay chronological.
  json eventos = json::array({{{"tipo", "aberto"}, {"extra", nullptr}, {"em", aberto}}});
  const std::string status = s.status;
  if (s.atendente.is_string())
    eventos.push_back({{"tipo", "assumido"}, {"extra", s.atendente}, {"em", agora_iso(-s.ha_s + 12 * 60)}});
  if (s.prioridade.is_string())
    eventos.push_back({{"tipo", "prioridade"}, {"extra", s.prioridade}, {"em", agora_iso(-s.ha_s + 15 * 60)}});
  if (status == "aguardando_pagamento")
    eventos.push_back({{"tipo", "pix_gerado"}, {"extra", "R$ 25,00"}, {"em", agora_iso(-s.ha_s + 20 * 60)}});
  json fechado = nullptr;
  if (status == "fechado") {
    fechado = agora_iso(-s.ha_s + 3 * 3600);
    eventos.push_back({{"tipo", "fechado"}, {"extra", s.motivo}, {"em", fechado}});
  }
  const json t = {{"id", id},
                  {"ticket_local_id", numero},
                  {"painel_id", painel},
                  {"tipo", "ticket"},
                  {"status", status},
                  {"autor_nome", s.autor},
                  {"autor_discord_id", "3300000000000000" + std::to_string(100 + s.n)},
                  {"autor_avatar_url", nullptr},
                  {"canal_nome", "ticket-" + std::to_string(numero)},
                  {"prioridade", s.prioridade},
                  {"assumido_por_nome", s.atendente},
                  {"avaliacao", s.avaliacao},
                  {"aberto_em", aberto},
                  {"fechado_em", fechado},
                  {"atualizado_em", eventos.back()["em"]},
                  {"motivo_fechamento", s.motivo},
                  {"eventos", eventos}};
  // The ticket_local_id and aberto_em columns repeat body fields; tickets_de orders by the
  // aberto_em column without parsing bodies.
  em.banco.executar("INSERT INTO carrinhos (id, assinatura, ticket_local_id, aberto_em, corpo) VALUES (?, ?, ?, ?, ?)",
                    {id, a, numero, aberto, t.dump()});
}

// Ticket bots: a posted list panel on ticket-only bots (store bots already hold one beside
// their store panels), and tickets in every state.
void semear_tickets(Emulador& em, Semente semente) {
  // Only the demo seed creates tickets.
  if (semente != Semente::demo) return;
  for (const auto& a : assinaturas_ativas_com(em, "sis-tickets")) {
    auto ids = paineis_ticket(em, a);
    // A subscription with no ticket panel gets a paineis document holding just this new panel, and
    // its id is used below.
    if (ids.empty()) {
      em.documentos.por(a, "paineis", {{"itens", json::array({painel_ticket("painel-suporte", "suporte-r5t1")})}});
      ids.push_back("painel-suporte");
    }
    // All seeded tickets hang off the first ticket panel found.
    const auto& p = ids.front();
    const json nada = nullptr;
    // Eight tickets cover every state: two open, one assumed, one awaiting payment and four
    // closed, aged from 25 minutes to 40 days. The 40-day closed one lies outside numeros' default
    // 30-day window and is not open, so it counts in neither figure.
    const Semente_ticket lista[] = {
        {1, "aberto", "ana.clara", nada, nada, nada, 25 * 60, nada},
        {2, "aberto", "", "alta", nada, nada, 2 * 3600, nada},
        {3, "assumido", "bruno_k", "urgente", "Rafa (equipe)", nada, 5 * 3600, nada},
        {4, "aguardando_pagamento", "carla.m", nada, "Rafa (equipe)", nada, 26 * 3600, nada},
        {5, "fechado", "diego", "baixa", "Rafa (equipe)", 5, 3 * 86400, "Resolvido: pedido entregue."},
        {6, "fechado", "eduarda", nada, "Lia (equipe)", 4, 6 * 86400, nada},
        {7, "fechado", "fabio.r", "media", "Rafa (equipe)", 2, 12 * 86400, nada},
        {8, "fechado", "gabi", nada, nada, nada, 40 * 86400, "Sem resposta."},
    };
    for (const auto& s : lista) guardar_ticket(em, a, p, s);
  }
}

// Appends an event stamped now and moves atualizado_em to the same moment; it returns a pointer to
// the same ticket.
json* evento(json& t, const std::string& tipo, const json& extra) {
  t["eventos"].push_back({{"tipo", tipo}, {"extra", extra}, {"em", agora_iso()}});
  t["atualizado_em"] = agora_iso();
  return &t;
}

}  // namespace

json efeito_ticket(Emulador& em, const std::string& a, const json& corpo) {
  const auto numero = corpo.value("ticket_local_id", json(nullptr));
  const auto acao = corpo.value("acao", std::string());
  const auto parametro = corpo.value("parametro", json(nullptr));
  // The lock spans the read, the change and the UPDATE, so two actions on the same subscription
  // cannot interleave.
  std::lock_guard trava(em.banco.trava());
  for (auto t : tickets_de(em, a)) {
    if (t["ticket_local_id"] != numero) continue;
    // A closed ticket rejects every action, including another close.
    if (t.value("status", "") == "fechado") throw std::runtime_error("Esse ticket já está fechado.");
    if (acao == "assumir") {
      t["status"] = "assumido";
      t["assumido_por_nome"] = "Você";
      evento(t, "assumido", "Você");
    } else if (acao == "prioridade") {
      t["prioridade"] = parametro;
      evento(t, "prioridade", parametro);
    } else if (acao == "transferir") {
      t["status"] = "assumido";
      // parametro must be a string, because get<std::string> throws otherwise. "123" becomes the
      // mention "<@123>".
      t["assumido_por_nome"] = "<@" + parametro.get<std::string>() + ">";
      evento(t, "transferido", parametro);
    } else if (acao == "gerar_pix") {
      t["status"] = "aguardando_pagamento";
      // With parametro "25,00" the event reads "R$ 25,00", the same text the seeder uses.
      evento(t, "pix_gerado", "R$ " + parametro.get<std::string>());
    } else if (acao == "fechar" || acao == "fechar_motivo") {
      t["status"] = "fechado";
      t["fechado_em"] = agora_iso();
      // Plain fechar clears any reason, and fechar_motivo stores parametro as the reason.
      t["motivo_fechamento"] = acao == "fechar" ? json(nullptr) : parametro;
      evento(t, "fechado", t["motivo_fechamento"]);
    } else {
      throw std::runtime_error("O bot não conhece essa ação.");
    }
    em.banco.executar("UPDATE carrinhos SET corpo = ? WHERE id = ?", {t.dump(), t["id"]});
    // The function returns at the first matching local number, in newest-first order.
    return {{"ticket_local_id", numero}, {"status", t["status"]}};
  }
  // Also reached when the ticket exists but its panel is not a ticket panel of this subscription.
  throw std::runtime_error("Ticket não encontrado.");
}

// The area has no documents of its own; it only registers the figures route and the seeder.
Area area_tickets() { return {"tickets", rotas_tickets, {}, semear_tickets}; }

}  // namespace emu
