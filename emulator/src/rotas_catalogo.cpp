// Public catalogue and the bot configurator whose id a checkout pays for.
#include <algorithm>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

// Builds the catalogue once as a function-local static, which C++ initialises on first call even
// with concurrent callers, and returns a reference to that single object. No code below modifies
// it. Every entry in each group is keyed by its slug, and the configurator's validation and
// pricing both read this same object.
const json& catalogo_features() {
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
      // AI plans: the included one, two to buy, the custom one priced on request and one
      // the app does not know by slug (named by its `nome`), not on sale now.
      {"motores_ia", json::array({{{"slug", "ia-incluido"},
                                   {"nome", "Kora IA · Incluída"},
                                   {"preco_mensal", 0},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 100}}}},
                                  {{"slug", "ia-basica"},
                                   {"nome", "Kora IA · Básica"},
                                   {"preco_mensal", 29.9},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 1000}}}},
                                  {{"slug", "ia-pro"},
                                   {"nome", "Kora IA · Pro"},
                                   {"preco_mensal", 79.9},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 5000}}}},
                                  {{"slug", "ia-escala"},
                                   {"nome", "Kora IA · Escala"},
                                   {"preco_mensal", 0},
                                   {"disponivel", true},
                                   {"metadata_json", {{"mensagens_mes", 20000}, {"sob_consulta", true}}}},
                                  {{"slug", "ia-turbo"},
                                   {"nome", "Kora IA · Turbo"},
                                   {"preco_mensal", 49.9},
                                   {"disponivel", false},
                                   {"metadata_json", {{"mensagens_mes", 2000}}}}})}};
  return f;
}

namespace {

// Thin alias used by the helpers in this anonymous namespace. The billing routes read
// catalogo_features() directly.
const json& features() { return catalogo_features(); }

// Returns true when some entry of group `grupo` has a slug equal to `slug`. The comparison is
// between json values, so a number or object never matches a string slug and is rejected. `grupo`
// must be an existing catalogue key, because operator[] on a const json is only defined for keys
// that are present.
bool no_catalogo(const char* grupo, const json& slug) {
  for (const auto& f : features()[grupo])
    if (f["slug"] == slug) return true;
  return false;
}

// Sums the monthly price of each requested slug. A slug not in the catalogue adds nothing and
// raises no error, and a repeated slug is charged each time it appears. Example: sistemas
// ["sis-robux","sis-tickets"] with adicionais ["backup"] gives 49.9 + 19.9 + 6.9 = 76.7. The
// result is a plain double sum and is not rounded to cents.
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

// The /configurador handler captures `em` by reference, so the Emulador must outlive the server
// that runs these handlers.
void rotas_catalogo(Servidor& srv, Emulador& em) {
  // Serves the same object that /configurador validates against, so the listing and the accepted
  // slugs cannot diverge.
  srv.Get("/catalogo/features", [](const httplib::Request&, httplib::Response& res) { responder(res, features()); });
  srv.Get("/catalogo/planos", [](const httplib::Request&, httplib::Response& res) {
    // The plan cards are literal JSON rebuilt on every request. Their slugs (robux, tickets,
    // carrinho, oauth) differ from the sis-* slugs of the feature catalogue, and nothing here
    // links the two.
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

  // Gives a price preview only: nothing is validated or stored. Absent keys default to empty
  // arrays, and unknown slugs count as zero, so {"sistemas":["x"]} answers total_mensal 0.
  srv.Post("/configurador/preco", [](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    // A failed read ends the handler here, and this lambda writes nothing further.
    if (!corpo) return;
    responder(res, {{"total_mensal",
                     preco_de(corpo->value("sistemas", json::array()), corpo->value("adicionais", json::array()))}});
  });
  // Checks run in a fixed order, and the first failure answers: sistemas, then adicionais, then
  // periodicidade, then the name length. Only a configuration passing all of them is stored, and a
  // later /checkout reads it by the returned id.
  srv.Post("/configurador", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto sistemas = corpo->value("sistemas", json::array());
    // A value that is present but is not an array, such as a string, is rejected here the same way
    // as an empty list.
    if (!sistemas.is_array() || sistemas.empty())
      return falhar(res, 400, "SISTEMA_OBRIGATORIO", "Escolha pelo menos um tipo de bot.");
    for (const auto& s : sistemas)
      if (!no_catalogo("sistemas_principais", s))
        return falhar(res, 400, "SISTEMA_INVALIDO", "Esse tipo de bot não existe no catálogo.");
    const auto adicionais = corpo->value("adicionais", json::array());
    // An empty adicionais array is accepted. A non-array value gets the same error code as an
    // unknown slug.
    if (!adicionais.is_array()) return falhar(res, 400, "ADICIONAL_INVALIDO", "Esse adicional não existe no catálogo.");
    for (const auto& s : adicionais)
      if (!no_catalogo("adicionais", s))
        return falhar(res, 400, "ADICIONAL_INVALIDO", "Esse adicional não existe no catálogo.");
    const auto periodo = texto_ou(*corpo, "periodicidade", "mensal");
    if (periodo != "mensal" && periodo != "anual")
      return falhar(res, 400, "PERIODO_INVALIDO", "Escolha o plano mensal ou o anual.");
    const auto nome = texto_ou(*corpo, "nome_bot");
    // Counts UTF-8 code points rather than bytes. Continuation bytes have their top two bits equal
    // to 10, so (c & 0xC0) == 0x80 skips them. For example, "Olá" is 4 bytes but counts as 3.
    const auto caracteres = std::count_if(nome.begin(), nome.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (caracteres > 100) return falhar(res, 400, "NOME_LONGO", "O nome do bot passou de 100 caracteres.");
    // The id is "cfg-" followed by nine characters from aleatorio_url.
    const auto id = "cfg-" + aleatorio_url(9);
    // An empty name is stored as "Meu bot". The total is computed and frozen here, and /checkout
    // charges this stored value rather than re-pricing from the catalogue.
    json cfg = {{"nome_bot", nome.empty() ? json("Meu bot") : json(nome)},
                {"sistemas", sistemas},
                {"adicionais", adicionais},
                {"periodicidade", periodo},
                {"total_mensal", preco_de(sistemas, adicionais)}};
    // The document is stored in the scope "conta:<account>", so /checkout only finds it when the
    // same account asks for it.
    em.documentos.por("conta:" + em.conta_exigida(req), id, cfg);
    responder(res, {{"id", id}});
  });
}

}  // namespace

// Unlike area_cobranca, this area passes nullptr in the last position, so it registers no seeding
// function.
Area area_catalogo() { return {"catalogo", rotas_catalogo, {}, nullptr}; }

}  // namespace emu
