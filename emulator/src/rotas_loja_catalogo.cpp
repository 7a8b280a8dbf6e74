// The store's catalogue (/dashboard/{assinatura}/kora-store/...): products and their versions,
// stock items, which panels list a product (order and per-panel look) and each store panel's
// rules. The catalogue is one versioned record: every write below carries the version last
// read and moves it one up, so two screens never overwrite each other.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "paineis.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Key of the single catalogue record per signature; every product and version lives inside it.
constexpr const char* kCatalogo = "ks-catalogo";
// Base key of the panel rules; each panel's record is this key plus ":" and the panel id.
constexpr const char* kRegras = "ks-regras";
// Stock changes wait in this queue until the bot has taken them in (see `estoque_pendente`).
constexpr const char* kFilaEstoque = "kora-store-estoque";

// Limits enforced by the routes below. Text lengths are counted with `caracteres_utf8`, and each
// refusal message repeats its number.
constexpr std::size_t kItensPorVez = 2000;
constexpr std::int64_t kItensListados = 500;
constexpr std::size_t kItemMaximo = 4000;
constexpr std::size_t kVersoesMaximas = 20;
constexpr std::size_t kFaixasMaximas = 10;
constexpr std::size_t kNomeMaximo = 100;
constexpr std::size_t kDescricaoMaxima = 200;
constexpr std::size_t kDescricaoNoPainel = 60;
constexpr std::size_t kEmojiMaximo = 100;
constexpr std::size_t kApelidoMaximo = 64;
constexpr std::size_t kConteudoMaximo = 10000;
constexpr std::int64_t kPrecoMaximo = 100000000;  // R$ 1.000.000,00
constexpr std::int64_t kPrazoMaximo = 10080;      // 7 days, in minutes

// Route pattern under the store scope. `matches[1]` is the signature, and later captures are
// product, panel or item ids.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::bot_store, resto); }

// A refused write: status, code and the Portuguese text the screen shows.
struct Recusa {
  // Defaults to 400; the not-found refusals below set 404.
  int status = 400;
  std::string code;
  std::string message;
};

void recusar(httplib::Response& res, const Recusa& r) { falhar(res, r.status, r.code, r.message); }

const Recusa kProdutoSumiu{404, "PRODUTO_NAO_ENCONTRADO", "Esse produto não existe mais. Recarregue o catálogo."};
const Recusa kVariacaoSumiu{404, "VARIACAO_NAO_ENCONTRADA", "Essa versão do produto não existe mais."};
const Recusa kPainelSumiu{404, "PAINEL_NAO_ENCONTRADO", "Esse painel não existe mais. Recarregue a lista."};

// Builds the prefix plus 8 hex digits of a hash of random bytes. For example, "prod-" gives 13
// characters, and `produto_novo` takes its last 4 for the short name.
std::string novo_id(const char* prefixo) { return prefixo + sha256_hex(aleatorio_url(16)).substr(0, 8); }

// True only for a string of at most `maximo` characters; null, numbers and objects fail.
bool texto_ate(const json& v, std::size_t maximo) {
  return v.is_string() && caracteres_utf8(v.get_ref<const std::string&>()) <= maximo;
}
bool nulo_ou_texto_ate(const json& v, std::size_t maximo) { return v.is_null() || texto_ate(v, maximo); }
bool inteiro_entre(const json& v, std::int64_t minimo, std::int64_t maximo) {
  return v.is_number_integer() && v.get<std::int64_t>() >= minimo && v.get<std::int64_t>() <= maximo;
}

// Trims spaces, tabs, CR and LF from both ends. Text made only of these becomes "".
std::string aparado(const std::string& t) {
  const auto ini = t.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return "";
  return t.substr(ini, t.find_last_not_of(" \t\r\n") - ini + 1);
}

// Lowers each byte with `std::tolower`, so multibyte UTF-8 characters are left as they are under
// the default C locale.
std::string minusculas(std::string t) {
  for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The delivery kinds that hand out stock items: any kind but file, role and manual, in items mode.
bool entrega_por_itens(const json& u) {
  // A missing `tipoEntrega` reads as "", which is not excluded. A unit with no delivery kind but
  // in "itens" mode therefore counts as item-delivered.
  const auto tipo = u.value("tipoEntrega", std::string());
  return tipo != "arquivo" && tipo != "cargo" && tipo != "manual" && u.value("modoEstoque", std::string()) == "itens";
}

// ---- catalogue record ------------------------------------------------------------------

json ler_catalogo(Emulador& em, const std::string& a) {
  return em.documentos.ler(a, kCatalogo, documento_padrao(kCatalogo));
}

// The pointer aims into the catalogue's product array. It stays valid only until that array gains
// or loses an element.
json* achar_produto(json& catalogo, const std::string& id) {
  for (auto& p : catalogo["produtos"])
    if (p.value("id", std::string()) == id) return &p;
  return nullptr;
}

// Items not yet delivered, per unit ("produto|variacao").
std::map<std::string, std::int64_t> livres_por_unidade(Emulador& em, const std::string& a) {
  std::map<std::string, std::int64_t> livres;
  // Only undelivered rows (`usado = 0`) are counted. A product without versions has variation "",
  // so its key is "prod-1|". After the demo seed, "prod-5|var-gift-20" holds 520.
  for (const auto& l :
       em.banco.consultar("SELECT produto, variacao, COUNT(*) AS n FROM estoque_itens WHERE assinatura = ? AND "
                          "usado = 0 GROUP BY produto, variacao",
                          {a}))
    livres[l["produto"].get<std::string>() + "|" + l["variacao"].get<std::string>()] = l["n"].get<std::int64_t>();
  return livres;
}

// A stored unit as the catalogue read shows it: the delivered text never leaves the store,
// and an items unit holds as many units as undelivered items.
void unidade_publica(json& u, const std::map<std::string, std::int64_t>& livres, const std::string& unidade) {
  // The delivered text is removed from every unit, whatever its delivery kind.
  u.erase("conteudoEntrega");
  // Counter-mode units keep their stored `estoqueAtual`. In items mode it is overwritten with the
  // undelivered count, and 0 when the unit has no row.
  if (entrega_por_itens(u)) {
    const auto it = livres.find(unidade);
    u["estoqueAtual"] = it == livres.end() ? 0 : it->second;
  }
}

// Takes the product by value and returns the public copy.
json produto_publico(json p, const std::map<std::string, std::int64_t>& livres) {
  const auto id = p.value("id", std::string());
  unidade_publica(p, livres, id + "|");
  // The minimum price prefers active versions. Otherwise it uses all versions, and it is null when
  // there are none. The demo gift card has versions at 2190, 5290 and an inactive 10490, so it
  // shows 2190. Products without versions carry no minimum.
  if (p.value("temVariacoes", false)) {
    std::optional<std::int64_t> minimo_ativo, minimo;
    for (auto& v : p["variacoes"]) {
      unidade_publica(v, livres, id + "|" + v.value("id", std::string()));
      const auto preco = v.value("precoCentavos", std::int64_t{0});
      minimo = std::min(minimo.value_or(preco), preco);
      if (v.value("ativo", true)) minimo_ativo = std::min(minimo_ativo.value_or(preco), preco);
    }
    p["precoMinimoCentavos"] = minimo_ativo ? json(*minimo_ativo) : (minimo ? json(*minimo) : json(nullptr));
  } else {
    p.erase("precoMinimoCentavos");
  }
  return p;
}

// The catalogue read and the stock counts happen under one lock, so the counts match the products
// read.
json catalogo_publico(Emulador& em, const std::string& a) {
  std::lock_guard trava(em.banco.trava());
  auto c = ler_catalogo(em, a);
  const auto livres = livres_por_unidade(em, a);
  for (auto& p : c["produtos"]) p = produto_publico(std::move(p), livres);
  return c;
}

// The version a DELETE carries in its query, shaped like a body so one check serves both.
json versao_da_consulta(const httplib::Request& req) {
  if (!req.has_param("version")) return json::object();
  const auto v = req.get_param_value("version");
  // Only 1 to 15 plain digits become a number; 15 digits always fit in int64. "7" becomes 7, while
  // "-1", "" and "1e3" stay text so the version check refuses them.
  if (v.empty() || v.size() > 15 || v.find_first_not_of("0123456789") != std::string::npos) return {{"version", v}};
  return {{"version", std::stoll(v)}};
}

// One catalogue write: checks `enviado`'s version against the record's (409 when stale, 400
// when malformed), lets `mudar` change the record (it answers and returns false to refuse),
// then stores it one version up, all in one transaction. Answers nothing on success: the new
// version is returned for the caller's reply.
std::optional<std::int64_t> gravar_catalogo(Emulador& em, const std::string& a, const json& enviado,
                                            httplib::Response& res, const std::function<bool(json&)>& mudar) {
  // Stays empty whenever the write is refused, so callers answer only on a value.
  std::optional<std::int64_t> nova;
  em.banco.transacao([&] {
    auto catalogo = ler_catalogo(em, a);
    const auto atual = catalogo["version"].get<std::int64_t>();
    // A stale or malformed version is answered with the outcome and the current catalogue, and
    // `mudar` never runs.
    if (auto d = conferir_versao(enviado, "version", atual); d != Documentos::Desfecho::salvo)
      return responder_gravacao(res, {d, catalogo});
    // When `mudar` refuses it has already answered, so nothing more is written here.
    if (!mudar(catalogo)) return;
    // The version read is put back in case `mudar` touched it. The new number is the one `gravar`
    // reports.
    catalogo["version"] = atual;
    auto r = em.documentos.gravar(a, kCatalogo, documento_padrao(kCatalogo), catalogo, Documentos::Modo::substituir);
    nova = r.documento["version"].get<std::int64_t>();
  });
  return nova;
}

// ---- products ----------------------------------------------------------------------------

// A new sale unit's fields (manual, unlimited, one per cart).
json unidade_nova() {
  // Product-level defaults, merged into every new product: manual delivery, counter mode,
  // unlimited stock, one per cart, active.
  return {{"tipoEntrega", "manual"}, {"modoEstoque", "contador"}, {"estoqueAtual", nullptr},
          {"maxPorCarrinho", 1},     {"cargoEntregaId", nullptr}, {"ativo", true}};
}

// A product without versions is itself a sale unit, so the unit fields are merged in at the top
// level. Its short name is "produto-" plus the last 4 characters of the id.
json produto_novo(const std::string& id) {
  json p = {{"id", id},
            {"apelido", "produto-" + id.substr(id.size() - 4)},
            {"nome", ""},
            {"descricao", ""},
            {"emoji", nullptr},
            {"temVariacoes", false},
            {"variacoes", json::array()},
            {"ativo", true},
            {"ordem", 0},
            {"limitePorUsuario", 0},
            {"limiteJanelaDias", 0},
            {"descontosQtd", json::array()},
            {"adicionaisIds", json::array()},
            {"precoCentavos", 0},
            {"imagemUrl", nullptr},
            {"thumbnailUrl", nullptr},
            {"embedCor", nullptr},
            {"blocos", json::array()},
            {"postagem", {{"canalId", nullptr}, {"mensagemId", nullptr}, {"erro", nullptr}}},
            {"painelIds", json::array()},
            {"painelOrdem", json::object()},
            {"painelVisual", json::object()}};
  p.update(unidade_nova());
  return p;
}

// Copies a sale unit's sent fields onto `u` after checking them. `onde` names the unit in texts.
std::optional<Recusa> aplicar_unidade(const json& enviado, json& u, const std::string& onde) {
  // `onde` prefixes every message: "" for the product itself, and for example "R$ 20: " for a
  // version.
  auto invalido = [&](const std::string& texto) { return Recusa{400, "PRODUTO_INVALIDO", onde + texto}; };
  // Only the keys listed below are checked and copied; any other key is skipped by the `continue`
  // and left to the caller.
  for (const auto& [k, v] : enviado.items()) {
    if (k == "precoCentavos") {
      if (!inteiro_entre(v, 1, kPrecoMaximo)) return invalido("o preço precisa ser maior que zero.");
    } else if (k == "tipoEntrega") {
      if (!(v == "texto" || v == "cargo" || v == "manual" || v == "arquivo"))
        return invalido("a entrega tem que ser texto, cargo, manual ou arquivo.");
    } else if (k == "modoEstoque") {
      if (!(v == "itens" || v == "contador")) return invalido("o estoque tem que ser itens ou contador.");
    } else if (k == "estoqueAtual") {
      // Null means unlimited stock; otherwise an integer from 0 to 1,000,000,000.
      if (!(v.is_null() || inteiro_entre(v, 0, 1000000000)))
        return invalido("a quantidade à venda é um número inteiro a partir de 0, ou sem limite.");
    } else if (k == "maxPorCarrinho") {
      if (!inteiro_entre(v, 1, 1000000)) return invalido("o máximo por carrinho é um número a partir de 1.");
    } else if (k == "cargoEntregaId") {
      if (!(v.is_null() || id_discord(v))) return invalido("esse cargo não é válido.");
    } else if (k == "conteudoEntrega") {
      if (!texto_ate(v, kConteudoMaximo)) return invalido("o texto entregue passa de 10000 caracteres.");
    } else if (k == "ativo") {
      if (!v.is_boolean()) return invalido("ativo tem que ser verdadeiro ou falso.");
    } else if (k == "emoji") {
      if (!nulo_ou_texto_ate(v, kEmojiMaximo)) return invalido("esse emoji não é válido.");
    } else if (k == "apelido") {
      if (!texto_ate(v, kApelidoMaximo)) return invalido("o nome curto passa de 64 caracteres.");
    } else if (k == "ordem") {
      // Any integer is accepted, negative ones included.
      if (!v.is_number_integer()) return invalido("a ordem é um número inteiro.");
    } else {
      continue;
    }
    u[k] = v;
  }
  // This is checked on the merged unit, not on the body. Sending only `tipoEntrega: "cargo"`
  // therefore fails until a role id is stored or sent.
  if (u.value("tipoEntrega", std::string()) == "cargo" && !u["cargoEntregaId"].is_string())
    return invalido("escolha o cargo que o comprador ganha.");
  return std::nullopt;
}

// Accepts at most 10 tiers. Each needs `min` from 2 to 1,000,000 and `pct` from 1 to 90, and no
// two tiers may share a `min`.
std::optional<Recusa> conferir_descontos(const json& faixas) {
  auto invalido = [](const char* texto) { return Recusa{400, "DESCONTO_INVALIDO", texto}; };
  if (!faixas.is_array()) return invalido("Os descontos precisam ser uma lista.");
  if (faixas.size() > kFaixasMaximas) return invalido("No máximo 10 faixas.");
  std::set<std::int64_t> minimos;
  for (const auto& f : faixas) {
    // `is_object` must come first: calling `value` on a non-object would throw instead of
    // refusing.
    if (!f.is_object() || !inteiro_entre(f.value("min", json(nullptr)), 2, 1000000))
      return invalido("A quantidade mínima de cada faixa é 2 unidades.");
    if (!inteiro_entre(f.value("pct", json(nullptr)), 1, 90)) return invalido("O desconto vai de 1% a 90%.");
    // `f["min"]` is known to be an integer here, because the check above passed.
    if (!minimos.insert(f["min"].get<std::int64_t>()).second) return invalido("Duas faixas com a mesma quantidade.");
  }
  return std::nullopt;
}

// An empty array passes, so an empty list of ids is accepted.
bool lista_de_ids(const json& v) {
  if (!v.is_array()) return false;
  return std::all_of(v.begin(), v.end(), [](const json& id) { return id_registro(id); });
}

// Builds the stored product from the stored one (null for a new product) and a sent full
// record: sent fields replace stored ones, absent ones stay (so the delivered text, written
// only when retyped, survives every other save). Panel membership, panel looks and the
// card's posting belong to other writes and are never taken from the body.
std::optional<Recusa> montar_produto(const json& enviado, const json& guardado, json& p) {
  // Each listed key is checked and copied onto `p`; keys not listed here are left to
  // `aplicar_unidade` or ignored.
  auto invalido = [](const std::string& texto) { return Recusa{400, "PRODUTO_INVALIDO", texto}; };
  for (const auto& [k, v] : enviado.items()) {
    if (k == "nome") {
      if (!texto_ate(v, kNomeMaximo) || aparado(v.get<std::string>()).empty())
        return invalido("Dê um nome pro produto, com até 100 caracteres.");
      // Stored trimmed: "  Kit  " becomes "Kit".
      p[k] = aparado(v.get<std::string>());
    } else if (k == "descricao") {
      if (!nulo_ou_texto_ate(v, kDescricaoMaxima)) return invalido("A descrição passa de 200 caracteres.");
      // A null description is stored as the empty string.
      p[k] = v.is_null() ? json("") : v;
    } else if (k == "temVariacoes") {
      if (!v.is_boolean()) return invalido("temVariacoes tem que ser verdadeiro ou falso.");
      p[k] = v;
    } else if (k == "limitePorUsuario" || k == "limiteJanelaDias") {
      if (!inteiro_entre(v, 0, 1000000)) return invalido("Os limites por comprador são números a partir de 0.");
      p[k] = v;
    } else if (k == "descontosQtd") {
      if (auto r = conferir_descontos(v)) return r;
      json faixas = v;
      // Tiers are stored by ascending `min`, so [{min 5}, {min 3}] is saved as [{min 3}, {min 5}].
      std::sort(faixas.begin(), faixas.end(), [](const json& x, const json& y) {
        return x["min"].get<std::int64_t>() < y["min"].get<std::int64_t>();
      });
      p[k] = faixas;
    } else if (k == "adicionaisIds") {
      if (!lista_de_ids(v)) return invalido("Os adicionais precisam ser uma lista de produtos.");
      p[k] = v;
    } else if (k == "imagemUrl" || k == "thumbnailUrl") {
      if (!nulo_ou_texto_ate(v, 2048)) return invalido("A imagem precisa ser um endereço.");
      p[k] = v;
    } else if (k == "embedCor") {
      if (!nulo_ou_texto_ate(v, 7)) return invalido("A cor precisa ser # e seis dígitos hexadecimais.");
      p[k] = v;
    } else if (k == "blocos") {
      if (!v.is_array()) return invalido("Os blocos precisam ser uma lista.");
      p[k] = v;
    }
  }
  // The name is checked on the merged product, so a new product whose body has no `nome` fails on
  // the empty default.
  if (aparado(p.value("nome", std::string())).empty()) return invalido("Dê um nome pro produto.");
  if (auto r = aplicar_unidade(enviado, p, "")) return r;

  // Versions change only when `variacoes` is sent. Otherwise the stored list stays as it is.
  if (enviado.contains("variacoes")) {
    const auto& lista = enviado["variacoes"];
    if (!lista.is_array()) return invalido("As versões precisam ser uma lista.");
    if (lista.size() > kVersoesMaximas) return invalido("Um produto tem no máximo 20 versões.");
    json novas = json::array();
    std::set<std::string> nomes;
    for (std::size_t i = 0; i < lista.size(); ++i) {
      const auto& v = lista[i];
      if (!v.is_object()) return invalido("Cada versão precisa ser um registro.");
      json u;
      const auto id = v.value("id", json(nullptr));
      // A sent id must name a stored version, or the result is 404; a client cannot invent version
      // ids. A version without an id gets a fresh "var-" id and its position in the sent list as
      // its order.
      if (id.is_string() && !id.get_ref<const std::string&>().empty()) {
        const json* antiga = nullptr;
        if (guardado.is_object() && guardado.contains("variacoes"))
          for (const auto& g : guardado["variacoes"])
            if (g.value("id", std::string()) == id) antiga = &g;
        if (!antiga) return kVariacaoSumiu;
        u = *antiga;
      } else {
        u = unidade_nova();
        u["id"] = novo_id("var-");
        u["emoji"] = nullptr;
        u["ordem"] = static_cast<std::int64_t>(i);
      }
      // The name comes from the body, or else from the stored version.
      const auto nome = v.contains("nome") ? v["nome"] : u.value("nome", json(nullptr));
      if (!texto_ate(nome, kNomeMaximo) || aparado(nome.get<std::string>()).empty())
        return invalido("Toda versão precisa de nome.");
      u["nome"] = aparado(nome.get<std::string>());
      // Names clash regardless of ASCII case, so "Gold" and "gold" are refused together.
      if (!nomes.insert(minusculas(u["nome"].get<std::string>())).second)
        return invalido("Duas versões com o mesmo nome.");
      if (auto r = aplicar_unidade(v, u, u["nome"].get<std::string>() + ": ")) return r;
      // A new version starts without a price, so one must be sent.
      if (!u.contains("precoCentavos"))
        return invalido(u["nome"].get<std::string>() + ": o preço precisa ser maior que zero.");
      // The short name uses the 4 characters after "var-". For example, "var-1a2b3c4d" gives
      // "versao-1a2b".
      if (!u.contains("apelido")) u["apelido"] = "versao-" + u["id"].get<std::string>().substr(4, 4);
      novas.push_back(std::move(u));
    }
    // Stored versions missing from the sent list are dropped. The PUT route then deletes their
    // stock rows.
    p["variacoes"] = std::move(novas);
  }
  // A product with versions needs at least one, and its own price is not checked, so it may stay
  // 0. A product without versions needs a price from 1 to the maximum.
  if (p.value("temVariacoes", false)) {
    if (!p["variacoes"].is_array() || p["variacoes"].empty())
      return invalido("O produto precisa de pelo menos uma versão.");
  } else if (!inteiro_entre(p.value("precoCentavos", json(nullptr)), 1, kPrecoMaximo)) {
    return invalido("O preço precisa ser maior que zero.");
  }
  return std::nullopt;
}

// How a product's stock is set up: what a stock change waiting for the bot depends on.
json forma_do_estoque(const json& p) {
  // Each unit becomes [id, delivery kind, stock mode], and the shape is [temVariacoes, product
  // unit, version units...]. Renaming or repricing leaves the shape alone. Adding, removing or
  // reordering versions, or switching between items and counter, changes it.
  auto unidade = [](const json& u) {
    return json{u.value("id", json(nullptr)), u.value("tipoEntrega", json(nullptr)),
                u.value("modoEstoque", json(nullptr))};
  };
  json forma = {p.value("temVariacoes", false), unidade(p)};
  for (const auto& v : p.value("variacoes", json::array())) forma.push_back(unidade(v));
  return forma;
}

// Whether a stock change of the product is still queued for the bot.
bool estoque_pendente(Emulador& em, const std::string& a, const std::string& produto) {
  // Looks for any pending row on the stock queue whose body names this product, whatever the
  // variation.
  return !em.banco
              .um("SELECT 1 AS ok FROM comandos WHERE assinatura = ? AND fila = ? AND status = 'pendente' AND "
                  "json_extract(corpo, '$.produtoId') = ? LIMIT 1",
                  {a, kFilaEstoque, produto})
              .is_null();
}

void avisar_bot_do_estoque(Emulador& em, const std::string& a, const std::string& produto,
                           const std::string& variacao) {
  // A unit without versions is sent with a null `variacaoId`.
  em.fila.enfileirar(a, kFilaEstoque,
                     {{"acao", "aplicar_estoque"},
                      {"produtoId", produto},
                      {"variacaoId", variacao.empty() ? json(nullptr) : json(variacao)}});
}

// ---- stock items ---------------------------------------------------------------------------

// Which unit of `p` a stock call names: "" for a product without versions, else the version id.
std::optional<Recusa> unidade_do_estoque(const json& p, const json& variacao_id, std::string& unidade) {
  const bool tem = p.value("temVariacoes", false);
  // Null or "" names the product itself, which is refused when the product has versions.
  if (variacao_id.is_null() || (variacao_id.is_string() && variacao_id.get_ref<const std::string&>().empty())) {
    if (tem) return Recusa{400, "VARIACAO_OBRIGATORIA", "Diga de qual versão é o estoque."};
    unidade = "";
    return std::nullopt;
  }
  // A version id on a product without versions, or a non-string id, is answered as a missing
  // version.
  if (!tem || !variacao_id.is_string()) return kVariacaoSumiu;
  for (const auto& v : p["variacoes"])
    if (v.value("id", std::string()) == variacao_id) {
      unidade = variacao_id.get<std::string>();
      return std::nullopt;
    }
  return kVariacaoSumiu;
}

json variacao_da_consulta(const httplib::Request& req) {
  // When `variacao_id` is absent the value is null, which names the product's own unit.
  return req.has_param("variacao_id") ? json(req.get_param_value("variacao_id")) : json(nullptr);
}

// What a team member sees of an item: enough to tell items apart, never the goods.
std::string mascarar(const std::string& conteudo) {
  // Four characters or fewer show only the dots.
  if (caracteres_utf8(conteudo) <= 4) return "••••••";
  std::size_t fim = 0, n = 0;
  while (fim < conteudo.size()) {
    // Counts UTF-8 lead bytes and stops at the third one, so exactly two whole characters are
    // kept. "KORA-ATIV-0001" shows as "KO••••••".
    if ((static_cast<unsigned char>(conteudo[fim]) & 0xC0) != 0x80 && n++ == 2) break;
    ++fim;
  }
  return conteudo.substr(0, fim) + "••••••";
}

// Only the store's own panels carry products and rules.
bool painel_da_loja(Emulador& em, const std::string& a, const std::string& painel) {
  // Only a stored panel whose `tipo` is "carrinho" counts.
  const auto p = painel_guardado(em, a, painel);
  return p.is_object() && p.value("tipo", std::string()) == "carrinho";
}

// For example, "painel-vip" gives "ks-regras:painel-vip".
std::string chave_regras(const std::string& painel) { return std::string(kRegras) + ":" + painel; }

std::optional<Recusa> conferir_regras(const json& corpo) {
  auto invalido = [](const std::string& texto) { return Recusa{400, "REGRA_INVALIDA", texto}; };
  // Every key but `version` must be a known rule, and any other key refuses the whole patch.
  // `repostar` is accepted even though the default record does not hold it.
  for (const auto& [k, v] : corpo.items()) {
    if (k == "version") continue;
    if (k == "ocultar_esgotados" || k == "repostar") {
      if (!v.is_boolean()) return invalido(k + " tem que ser verdadeiro ou falso.");
    } else if (k == "pos_pagamento") {
      if (!(v == "dm" || v == "atendimento")) return invalido("Depois do pagamento é dm ou atendimento.");
    } else if (k == "categoria_carrinho_id" || k == "canal_logs_id") {
      if (!(v.is_null() || id_discord(v))) return invalido("Esse canal não é válido.");
    } else if (k == "carrinho_expira_min" || k == "pagamento_expira_min") {
      if (!(v.is_null() || inteiro_entre(v, 1, kPrazoMaximo)))
        return invalido("O prazo vai de 1 minuto a 7 dias (10080 minutos).");
    } else if (k == "adicionais_ids") {
      if (!lista_de_ids(v)) return invalido("Os adicionais precisam ser uma lista de produtos.");
    } else {
      return Recusa{400, "REGRA_DESCONHECIDA", "O painel não tem a regra " + k + "."};
    }
  }
  return std::nullopt;
}

// Removes the panel from the product's panel list and drops the product's order and look for that
// panel.
void tirar_do_painel(json& p, const std::string& painel) {
  json ids = json::array();
  for (const auto& id : p["painelIds"])
    if (id != painel) ids.push_back(id);
  p["painelIds"] = std::move(ids);
  p["painelOrdem"].erase(painel);
  p["painelVisual"].erase(painel);
}

bool no_painel(const json& p, const std::string& painel) {
  const auto& ids = p["painelIds"];
  return std::find(ids.begin(), ids.end(), json(painel)) != ids.end();
}

void rotas_loja_catalogo(Servidor& srv, Emulador& em) {
  // Returns the public catalogue: products without delivered text and with live item counts.
  srv.Get(rota("/catalogo"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, catalogo_publico(em, req.matches[1]));
  });

  // Creates a product with a fresh id. The stored product passed is null, so any version id in the
  // body is refused as missing.
  srv.Post(rota("/produtos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    json criado;
    const auto nova = gravar_catalogo(em, a, *corpo, res, [&](json& catalogo) {
      json p = produto_novo(novo_id("prod-"));
      if (auto r = montar_produto(*corpo, nullptr, p)) {
        recusar(res, *r);
        return false;
      }
      catalogo["produtos"].push_back(p);
      criado = std::move(p);
      return true;
    });
    // The reply carries the new version and the public form of the product, built after the
    // transaction.
    if (nova) responder(res, {{"version", *nova}, {"produto", produto_publico(criado, livres_por_unidade(em, a))}});
  });

  // Saves a full product over the stored one. Fields the body leaves out keep their stored values.
  srv.Put(rota("/produtos/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    json salvo;
    const auto nova = gravar_catalogo(em, a, *corpo, res, [&](json& catalogo) {
      auto* guardado = achar_produto(catalogo, id);
      if (!guardado) {
        recusar(res, kProdutoSumiu);
        return false;
      }
      // The copy is built and checked first, so a refusal leaves the stored product untouched.
      json p = *guardado;
      if (auto r = montar_produto(*corpo, *guardado, p)) {
        recusar(res, *r);
        return false;
      }
      // Changing how the stock works under a stock change the bot has not taken in yet
      // would lose that change.
      if (forma_do_estoque(p) != forma_do_estoque(*guardado) && estoque_pendente(em, a, id)) {
        // Answered with 423 so the client can retry the same save once the queue drains.
        recusar(res, {423, "ESTOQUE_AGUARDANDO_BOT",
                      "O bot ainda não aplicou a última mudança de estoque. Com ele ligado leva segundos: tente de "
                      "novo daqui a pouco."});
        return false;
      }
      // Stock rows of versions that the save dropped are deleted in the same transaction,
      // delivered ones included.
      std::set<std::string> ficam;
      for (const auto& v : p["variacoes"]) ficam.insert(v.value("id", std::string()));
      for (const auto& v : guardado->value("variacoes", json::array()))
        if (!ficam.count(v.value("id", std::string())))
          em.banco.executar("DELETE FROM estoque_itens WHERE assinatura = ? AND produto = ? AND variacao = ?",
                            {a, id, v.value("id", std::string())});
      *guardado = p;
      salvo = std::move(p);
      return true;
    });
    if (nova) responder(res, {{"version", *nova}, {"produto", produto_publico(salvo, livres_por_unidade(em, a))}});
  });

  srv.Delete(rota("/produtos/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    // The version comes from the query string. Deleting a product also deletes all its stock rows,
    // delivered ones included.
    const auto nova = gravar_catalogo(em, a, versao_da_consulta(req), res, [&](json& catalogo) {
      auto& lista = catalogo["produtos"];
      const auto it = std::find_if(lista.begin(), lista.end(), [&](const json& p) { return p["id"] == id; });
      if (it == lista.end()) {
        recusar(res, kProdutoSumiu);
        return false;
      }
      lista.erase(it);
      em.banco.executar("DELETE FROM estoque_itens WHERE assinatura = ? AND produto = ?", {a, id});
      return true;
    });
    if (nova) responder(res, {{"version", *nova}});
  });

  // Lists a unit's stock items, newest first, and returns the catalogue version for the client's
  // next write.
  srv.Get(rota("/produtos/([^/]+)/estoque"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    std::lock_guard trava(em.banco.trava());
    auto catalogo = ler_catalogo(em, a);
    const auto* p = achar_produto(catalogo, id);
    if (!p) return recusar(res, kProdutoSumiu);
    std::string unidade;
    if (auto r = unidade_do_estoque(*p, variacao_da_consulta(req), unidade)) return recusar(res, *r);
    // Only the store's owner sees the goods; a team member sees that there are items.
    const bool dono = em.acesso(em.conta_exigida(req), a).value_or(false);
    const std::vector<json> unidade_sql = {a, id, unidade};
    // Totals cover every item of the unit, not only the 500 listed.
    const auto contagem = em.banco.um(
        "SELECT COUNT(*) AS total, COALESCE(SUM(usado), 0) AS usados FROM estoque_itens WHERE assinatura = ? AND "
        "produto = ? AND variacao = ?",
        unidade_sql);
    // Only the newest 500 by `seq` are listed. The demo R$ 20 gift card has 550 items, so its
    // answer comes back `truncado`.
    const auto linhas = em.banco.consultar(
        "SELECT seq, conteudo, usado, usado_em FROM estoque_itens WHERE assinatura = ? AND produto = ? AND "
        "variacao = ? ORDER BY seq DESC LIMIT ?",
        {a, id, unidade, kItensListados});
    json itens = json::array();
    for (const auto& l : linhas) {
      const auto conteudo = l["conteudo"].get<std::string>();
      // The "it-{seq}" id is the form the single-item delete route parses back.
      itens.push_back({{"id", "it-" + std::to_string(l["seq"].get<std::int64_t>())},
                       {"conteudo", dono ? conteudo : mascarar(conteudo)},
                       {"usado", l["usado"].get<std::int64_t>() != 0},
                       {"usadoEm", l["usado_em"]}});
    }
    responder(res, {{"itens", itens},
                    {"mascarado", !dono},
                    {"truncado", contagem["total"].get<std::int64_t>() > kItensListados},
                    {"usados", contagem["usados"]},
                    {"version", catalogo["version"]}});
  });

  // Adds stock items as a list of texts. The whole list is checked before the transaction, and one
  // bad item refuses the entire batch.
  srv.Post(rota("/produtos/([^/]+)/estoque/itens"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto& enviados = corpo->contains("itens") ? (*corpo)["itens"] : json(nullptr);
    if (!enviados.is_array())
      return falhar(res, 400, "ITENS_INVALIDOS", "Mande os itens do estoque como uma lista de textos.");
    if (enviados.empty()) return falhar(res, 400, "SEM_ITENS", "Cole pelo menos um item.");
    if (enviados.size() > kItensPorVez) return falhar(res, 400, "ITENS_DEMAIS", "Mande no máximo 2000 por vez.");
    json itens = json::array();
    for (const auto& i : enviados) {
      // Items are stored trimmed; a non-string becomes "" and is refused.
      const auto item = i.is_string() ? aparado(i.get<std::string>()) : std::string();
      if (item.empty() || caracteres_utf8(item) > kItemMaximo)
        return falhar(res, 400, "ITEM_INVALIDO", "Cada item precisa ser um texto de 1 a 4000 caracteres.");
      itens.push_back(item);
    }
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    const auto nova = gravar_catalogo(em, a, *corpo, res, [&](json& catalogo) {
      const auto* p = achar_produto(catalogo, id);
      if (!p) {
        recusar(res, kProdutoSumiu);
        return false;
      }
      std::string unidade;
      if (auto r = unidade_do_estoque(*p, corpo->value("variacaoId", json(nullptr)), unidade)) {
        recusar(res, *r);
        return false;
      }
      // All items are inserted in one statement, one row per element of the JSON list.
      em.banco.executar(
          "INSERT INTO estoque_itens (assinatura, produto, variacao, conteudo) SELECT ?, ?, ?, value FROM json_each(?)",
          {a, id, unidade, itens.dump()});
      // The bot is told through the stock queue. While the command is pending, the PUT route
      // refuses changes to the stock shape.
      avisar_bot_do_estoque(em, a, id, unidade);
      return true;
    });
    if (nova) responder(res, {{"version", *nova}, {"adicionados", itens.size()}});
  });

  srv.Delete(rota("/produtos/([^/]+)/estoque/itens/([^/]+)"),
             [&em](const httplib::Request& req, httplib::Response& res) {
               const std::string a = req.matches[1];
               const std::string id = req.matches[2];
               const std::string item = req.matches[3];
               const Recusa sumiu{404, "ITEM_NAO_ENCONTRADO", "Esse item não está mais no estoque."};
               // The id must be "it-" followed by 1 to 15 digits, which always fits `stoll`. For
               // example, "it-42" gives seq 42, while "it-" or "it-4x" are answered as missing.
               if (item.size() < 4 || item.size() > 18 || item.rfind("it-", 0) != 0 ||
                   item.find_first_not_of("0123456789", 3) != std::string::npos)
                 return recusar(res, sumiu);
               const auto seq = std::stoll(item.substr(3));
               const auto nova = gravar_catalogo(em, a, versao_da_consulta(req), res, [&](json& catalogo) {
                 const auto* p = achar_produto(catalogo, id);
                 if (!p) {
                   recusar(res, kProdutoSumiu);
                   return false;
                 }
                 std::string unidade;
                 if (auto r = unidade_do_estoque(*p, variacao_da_consulta(req), unidade)) {
                   recusar(res, *r);
                   return false;
                 }
                 // Delivered items are history: they leave only with "clear delivered".
                 if (em.banco.executar("DELETE FROM estoque_itens WHERE seq = ? AND assinatura = ? AND produto = ? AND "
                                       "variacao = ? AND usado = 0",
                                       {seq, a, id, unidade}) == 0) {
                   // Zero rows means the item is gone, was delivered, or belongs to another
                   // product or unit; all of these are answered 404.
                   recusar(res, sumiu);
                   return false;
                 }
                 avisar_bot_do_estoque(em, a, id, unidade);
                 return true;
               });
               if (nova) responder(res, {{"version", *nova}});
             });

  srv.Delete(rota("/produtos/([^/]+)/estoque/itens"), [&em](const httplib::Request& req, httplib::Response& res) {
    // Undelivered stock is removed one item at a time; only the delivered history goes at once.
    if (req.get_param_value("usados") != "true")
      return falhar(res, 400, "SO_ENTREGUES", "De uma vez só dá pra apagar o histórico de entregues (usados=true).");
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    const auto nova = gravar_catalogo(em, a, versao_da_consulta(req), res, [&](json& catalogo) {
      const auto* p = achar_produto(catalogo, id);
      if (!p) {
        recusar(res, kProdutoSumiu);
        return false;
      }
      std::string unidade;
      if (auto r = unidade_do_estoque(*p, variacao_da_consulta(req), unidade)) {
        recusar(res, *r);
        return false;
      }
      em.banco.executar("DELETE FROM estoque_itens WHERE assinatura = ? AND produto = ? AND variacao = ? AND usado = 1",
                        {a, id, unidade});
      return true;
    });
    if (nova) responder(res, {{"version", *nova}});
  });

  // Sets which products a panel lists, and their order, from the full list sent. Products left out
  // leave the panel, so an empty list empties it.
  srv.Put(rota("/paineis/([^/]+)/produtos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string painel = req.matches[2];
    const auto& ids = corpo->contains("produtoIds") ? (*corpo)["produtoIds"] : json(nullptr);
    if (!lista_de_ids(ids))
      return falhar(res, 400, "PRODUTOS_INVALIDOS", "Mande a lista inteira de produtos do painel, em ordem.");
    std::map<std::string, std::int64_t> posicao;
    // The position is the index in the list: ["prod-3", "prod-1"] gives prod-3 0 and prod-1 1. A
    // repeated id refuses the whole list.
    for (const auto& id : ids)
      if (!posicao.emplace(id.get<std::string>(), static_cast<std::int64_t>(posicao.size())).second)
        return falhar(res, 400, "PRODUTOS_INVALIDOS", "Um produto aparece duas vezes na lista do painel.");
    // The panel is checked before the transaction; the products are checked inside it, against the
    // catalogue being written.
    if (!painel_da_loja(em, a, painel)) return recusar(res, kPainelSumiu);
    const auto nova = gravar_catalogo(em, a, *corpo, res, [&](json& catalogo) {
      // Every listed id must exist before anything changes, so a missing product leaves every
      // panel as it was.
      for (const auto& [id, _] : posicao)
        if (!achar_produto(catalogo, id)) {
          recusar(res, kProdutoSumiu);
          return false;
        }
      for (auto& p : catalogo["produtos"]) {
        const auto it = posicao.find(p.value("id", std::string()));
        if (it == posicao.end()) {
          if (no_painel(p, painel)) tirar_do_painel(p, painel);
          continue;
        }
        // A product already on the panel keeps its place in the panel list and only gets the new
        // order.
        if (!no_painel(p, painel)) p["painelIds"].push_back(painel);
        p["painelOrdem"][painel] = it->second;
      }
      return true;
    });
    if (nova) responder(res, {{"version", *nova}});
  });

  srv.Put(rota("/paineis/([^/]+)/produtos/([^/]+)/visual"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string painel = req.matches[2];
    const std::string id = req.matches[3];
    // Null (or blank) = the product's own; all three null drops the panel's look.
    json visual = json::object();
    const std::pair<const char*, std::size_t> campos[] = {
        {"nome", kNomeMaximo}, {"emoji", kEmojiMaximo}, {"descricao", kDescricaoNoPainel}};
    // Turns true when any field holds text after trimming.
    bool algum = false;
    for (const auto& [campo, maximo] : campos) {
      // An absent field reads as null, which means the product's own value.
      const auto v = corpo->value(campo, json(nullptr));
      if (!nulo_ou_texto_ate(v, maximo))
        return falhar(res, 400, "VISUAL_INVALIDO",
                      std::string("O campo ") + campo + " passa de " + std::to_string(maximo) + " caracteres.");
      const auto texto = v.is_string() ? aparado(v.get<std::string>()) : std::string();
      visual[campo] = texto.empty() ? json(nullptr) : json(texto);
      algum = algum || !texto.empty();
    }
    if (!painel_da_loja(em, a, painel)) return recusar(res, kPainelSumiu);
    const auto nova = gravar_catalogo(em, a, *corpo, res, [&](json& catalogo) {
      auto* p = achar_produto(catalogo, id);
      if (!p) {
        recusar(res, kProdutoSumiu);
        return false;
      }
      if (!no_painel(*p, painel)) {
        recusar(res, {400, "PRODUTO_FORA_DO_PAINEL", "Esse produto não está nesse painel."});
        return false;
      }
      // When no field has text, the panel's look for this product is removed rather than stored as
      // nulls.
      if (algum)
        (*p)["painelVisual"][painel] = visual;
      else
        (*p)["painelVisual"].erase(painel);
      return true;
    });
    if (nova) responder(res, {{"version", *nova}});
  });

  srv.Get(rota("/paineis/([^/]+)/regras"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string painel = req.matches[2];
    // The default rules are returned when the panel has no stored record.
    if (!painel_da_loja(em, a, painel)) return recusar(res, kPainelSumiu);
    responder(res, em.documentos.ler(a, chave_regras(painel), documento_padrao(kRegras)));
  });

  // Only the sent rules change; the rules carry their own version.
  srv.Patch(rota("/paineis/([^/]+)/regras"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string painel = req.matches[2];
    // The rules are checked before the panel, so a bad patch is refused even for a missing panel.
    if (auto r = conferir_regras(*corpo)) return recusar(res, *r);
    if (!painel_da_loja(em, a, painel)) return recusar(res, kPainelSumiu);
    // The patch is merged into the stored rules record of this panel under its own version, apart
    // from the catalogue's.
    responder_gravacao(res, em.documentos.gravar(a, chave_regras(painel), documento_padrao(kRegras), *corpo,
                                                 Documentos::Modo::mesclar, "version", "regras"));
  });
}

std::vector<RotaDocumento> documentos_loja_catalogo() {
  const auto ks = Escopo::bot_store;
  return {
      // Read and written by the routes above (the stored products keep the delivered text
      // that no read returns).
      {ks, "", kCatalogo, {{"produtos", json::array()}}},
      // One record per store panel ("ks-regras:{painel}"); `repostar` absent counts as true.
      {ks,
       "",
       kRegras,
       {{"regras",
         {{"ocultar_esgotados", false},
          {"pos_pagamento", "dm"},
          {"categoria_carrinho_id", nullptr},
          {"canal_logs_id", nullptr},
          {"carrinho_expira_min", nullptr},
          {"pagamento_expira_min", nullptr},
          {"adicionais_ids", json::array()}}}}},
  };
}

// `entregues` delivered items (hours apart, the last an hour ago), then `livres` still in stock;
// contents are `prefixo` and a four-digit number.
void semear_itens(Emulador& em, const std::string& a, const std::string& produto, const std::string& variacao,
                  const std::string& prefixo, int entregues, int livres) {
  // A recursive count yields i from 1 to entregues + livres. Rows with i ≤ entregues are
  // delivered, stamped (entregues − i + 1) hours ago, and the rest stay free with no time. With
  // entregues = 3, item 0001 is 3 h old and 0003 is 1 h old; contents read like "KORA-ATIV-0001".
  em.banco.executar(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO estoque_itens (assinatura, produto, variacao, conteudo, usado, usado_em) "
      "SELECT ?, ?, ?, ? || printf('%04d', i), i <= ?, "
      "CASE WHEN i <= ? THEN strftime('%Y-%m-%dT%H:%M:%SZ', 'now', printf('-%d hours', ? - i + 1)) END FROM n",
      {entregues + livres, a, produto, variacao, prefixo, entregues, entregues, entregues});
}

// Starts from `produto_novo`, so unset fields keep the new-product defaults; a null emoji pointer
// stores null.
json produto_semente(const std::string& id, int ordem, const char* apelido, const std::string& nome, const char* emoji,
                     int preco, const char* tipo, const char* modo, json estoque) {
  auto p = produto_novo(id);
  p.update({{"apelido", apelido},
            {"nome", nome},
            {"descricao", "Entrega na hora pelo privado."},
            {"emoji", emoji ? json(emoji) : json(nullptr)},
            {"ordem", ordem},
            {"precoCentavos", preco},
            {"tipoEntrega", tipo},
            {"modoEstoque", modo},
            {"estoqueAtual", std::move(estoque)}});
  return p;
}

// Adds the panel to the product's panel list and sets its position there.
void em_painel(json& p, const std::string& painel, int ordem) {
  p["painelIds"].push_back(painel);
  p["painelOrdem"][painel] = ordem;
}

// Every active store bot: one product of each delivery kind (file included), stock of 0, 3,
// 5 and 12, a product with versions (one inactive, one unlimited, one holding more than 500
// items with some delivered), the main panel's five products (one inactive) and the VIP
// panel's one, and rules that still use the older settings.
void semear_loja_catalogo(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  // Channel id recorded on the premium product's posting.
  const std::string ofertas = "960000000000000005";
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    auto premium = produto_semente("prod-1", 0, "conta-premium-30-dias-a7k2", "Conta Premium 30 dias", "📦", 1990,
                                   "texto", "itens", 12);
    premium["descontosQtd"] = json::array({{{"min", 3}, {"pct", 5}}, {{"min", 5}, {"pct", 10}}});
    premium["postagem"] = {{"canalId", ofertas}, {"mensagemId", "1320000000000000001"}, {"erro", nullptr}};
    premium["painelVisual"]["painel-loja"] = {
        {"nome", "Premium 30d"}, {"emoji", "⭐"}, {"descricao", "Conta pronta na hora"}};
    em_painel(premium, "painel-loja", 0);

    auto moedas = produto_semente("prod-2", 1, "pacote-de-moedas-1000-b3m9", "Pacote de Moedas 1000", "🪙", 990,
                                  "texto", "contador", 3);
    moedas["conteudoEntrega"] = "Resgate em https://moedas.demo/resgatar com o código MOEDAS-1000-DEMO.";
    em_painel(moedas, "painel-loja", 1);

    auto chave =
        produto_semente("prod-3", 2, "chave-de-ativacao-c8q1", "Chave de Ativação", "🔑", 4990, "texto", "itens", 0);
    // On the main panel, the gift card takes position 2, so the order is premium, coins, gift
    // card, key, support.
    em_painel(chave, "painel-loja", 3);

    auto vip = produto_semente("prod-4", 3, "cargo-vip-d2x7", "Cargo VIP", "⭐", 2990, "cargo", "contador", 5);
    vip["cargoEntregaId"] = "950000000000000002";
    vip["descricao"] = "O cargo VIP entra na hora.";
    em_painel(vip, "painel-vip", 0);

    // A price of 0 is kept because the product has versions, where `montar_produto` does not check
    // the product's own price.
    auto gift = produto_semente("prod-5", 4, "gift-card-e5n4", "Gift Card", "🎁", 0, "manual", "contador", nullptr);
    gift["temVariacoes"] = true;
    auto versao = [](const char* id, int ordem, const char* nome, int preco, const char* tipo, const char* modo,
                     json estoque, bool ativo) {
      json v = unidade_nova();
      v.update({{"id", id},
                {"apelido", std::string("gift-card-") + (id + 9) + "-m3p1"},
                {"nome", nome},
                {"precoCentavos", preco},
                {"tipoEntrega", tipo},
                {"modoEstoque", modo},
                {"estoqueAtual", std::move(estoque)},
                {"emoji", nullptr},
                {"ativo", ativo},
                {"ordem", ordem}});
      return v;
    };
    gift["variacoes"] = json::array({versao("var-gift-20", 0, "R$ 20", 2190, "texto", "itens", 0, true),
                                     versao("var-gift-50", 1, "R$ 50", 5290, "manual", "contador", nullptr, true),
                                     versao("var-gift-100", 2, "R$ 100", 10490, "texto", "contador", 4, false)});
    gift["variacoes"][2]["conteudoEntrega"] = "Código do gift card de R$ 100: GIFT-100-DEMO.";
    em_painel(gift, "painel-loja", 2);

    auto suporte = produto_semente("prod-6", 5, "suporte-personalizado-f1r6", "Suporte Personalizado", "🛠️", 4900,
                                   "manual", "contador", nullptr);
    suporte["ativo"] = false;
    em_painel(suporte, "painel-loja", 4);

    auto arquivo = produto_semente("prod-7", 6, "pack-de-wallpapers-4k-g9t3", "Pack de Wallpapers 4K", nullptr, 1490,
                                   "arquivo", "contador", nullptr);

    em.documentos.por(a, kCatalogo, {{"produtos", json::array({premium, moedas, chave, vip, gift, suporte, arquivo})}});
    // The premium product gets 3 delivered and 12 free items, matching its stored 12. The key gets
    // 2 delivered and none free. The R$ 20 gift card gets 30 delivered and 520 free, more than the
    // 500 a listing shows.
    semear_itens(em, a, "prod-1", "", "premium@contas.demo:senha-", 3, 12);
    semear_itens(em, a, "prod-3", "", "KORA-ATIV-", 2, 0);
    semear_itens(em, a, "prod-5", "var-gift-20", "GIFT-20-", 30, 520);

    auto regras = documento_padrao(kRegras);
    // The extras list names "prod-antigo", which is not in the seeded catalogue.
    regras["regras"]["adicionais_ids"] = json::array({"prod-2", "prod-5", "prod-antigo"});
    em.documentos.por(a, chave_regras("painel-loja"), regras);
    regras = documento_padrao(kRegras);
    regras["regras"]["pos_pagamento"] = "atendimento";
    // The VIP panel sends buyers to support after payment, turns reposting off and uses a
    // 45-minute cart expiry.
    regras["regras"]["repostar"] = false;
    regras["regras"]["carrinho_expira_min"] = 45;
    em.documentos.por(a, chave_regras("painel-vip"), regras);
  }
}

}  // namespace

// Removes a panel from every product's list, order and look, and deletes that panel's rules
// record, in one transaction. The catalogue is rewritten only when some product referred to the
// panel, and no version is checked.
void esquecer_painel_na_loja(Emulador& em, const std::string& a, const std::string& painel) {
  em.banco.transacao([&] {
    auto catalogo = ler_catalogo(em, a);
    bool mudou = false;
    for (auto& p : catalogo["produtos"])
      if (no_painel(p, painel) || p["painelOrdem"].contains(painel) || p["painelVisual"].contains(painel)) {
        tirar_do_painel(p, painel);
        mudou = true;
      }
    if (mudou) em.documentos.gravar(a, kCatalogo, documento_padrao(kCatalogo), catalogo, Documentos::Modo::substituir);
    em.documentos.apagar(a, chave_regras(painel));
  });
}

// Bundles the catalogue area: its routes, its two default records and its demo seed.
Area area_loja_catalogo() {
  return {"loja-catalogo", rotas_loja_catalogo, documentos_loja_catalogo(), semear_loja_catalogo};
}

}  // namespace emu
