// Browser sign-in (proof key, S256) and the session routes.
#include <regex>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Login codes live five minutes: 5 × 60 × 1000 = 300000 ms, added to agora_ms() when a code is
// issued.
constexpr std::int64_t kValidadeCodigoMs = 5 * 60 * 1000;

// Accepts only ASCII letters, digits, '-' and '_', which is the base64url alphabet. An empty
// string passes, so callers check the length separately.
bool url_segura(const std::string& s) {
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

// RFC 7636: 43 to 128 unreserved characters.
bool verificador_valido(const std::string& s) {
  if (s.size() < 43 || s.size() > 128) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~')) return false;
  return true;
}

// Returns the port, or 0 for anything unusable, so callers can test the result as a boolean. The
// five-digit cap keeps std::stoi from overflowing: "8080" gives 8080, "80" gives 0 because it is
// below 1024, and "99999" gives 0.
int porta_valida(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int p = std::stoi(s);
  return p >= 1024 && p <= 65535 ? p : 0;
}

// Undoes form-urlencoded escaping: '+' becomes a space and %XX becomes one byte, so "a%2Db+c"
// becomes "a-b c". A '%' that is not followed by two hex digits is copied as is.
std::string decodificar_form(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+')
      out += ' ';
    else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
             std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += s[i];
  }
  return out;
}

// Query parameters, plus form fields of a POSTed form.
std::map<std::string, std::string> parametros(const httplib::Request& req) {
  std::map<std::string, std::string> p;
  // Query values are copied first, so a form field with the same name overwrites them.
  for (const auto& [k, v] : req.params) p[k] = v;
  if (req.method == "POST") {
    std::size_t i = 0;
    // Splits the body on '&'. Using <= lets the last piece, after the final '&', be read. An empty
    // body yields one empty piece, which is skipped because it has no '='.
    while (i <= req.body.size()) {
      auto fim = req.body.find('&', i);
      if (fim == std::string::npos) fim = req.body.size();
      const auto parte = req.body.substr(i, fim - i);
      const auto igual = parte.find('=');
      if (igual != std::string::npos)
        p[decodificar_form(parte.substr(0, igual))] = decodificar_form(parte.substr(igual + 1));
      i = fim + 1;
    }
  }
  return p;
}

// Only the title is escaped here; corpo_html is inserted verbatim, so callers escape any value
// they put in it.
void pagina(httplib::Response& res, int status, const std::string& titulo, const std::string& corpo_html) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
  res.set_content(
      "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + escapar_html(titulo) +
          "</title><style>body{font:16px/1.5 system-ui,sans-serif;display:grid;place-items:center;height:100vh;"
          "margin:0;background:#f5f4f0;color:#1c1b19}main{text-align:center}button{font:inherit;padding:10px "
          "18px;border-radius:8px;border:0;background:#0b76b0;color:#fff;cursor:pointer}a{color:#0b76b0}</style>"
          "</head><body><main>" +
          corpo_html + "</main></body></html>",
      "text/html; charset=utf-8");
}

std::string retorno(int porta, const std::string& consulta) {
  // The query is appended without escaping.
  return "http://127.0.0.1:" + std::to_string(porta) + "/retorno?" + consulta;
}

// Only the SHA-256 hex of the code is stored, together with the challenge, the account and the
// expiry. The plain code is returned to the caller once, and the exchange route finds the row by
// hashing what the app sends.
std::string emitir_codigo(Emulador& em, const std::string& desafio, const std::string& conta) {
  const auto codigo = aleatorio_url(24);
  em.banco.executar("INSERT INTO codigos_login (hash, desafio, conta, expira, usado) VALUES (?, ?, ?, ?, 0)",
                    {sha256_hex(codigo), desafio, conta, agora_ms() + kValidadeCodigoMs});
  return codigo;
}

void rotas_auth(Servidor& srv, Emulador& em) {
  // Sign-in page opened in the browser.
  srv.Get(R"(/auth/([^/]+)/login)", [&em](const httplib::Request& req, httplib::Response& res) {
    // req.matches[1] is the provider segment. Any name other than the two supported ones gets a
    // 404 page.
    const auto provedor = req.matches[1].str();
    if (provedor != "discord" && provedor != "google")
      return pagina(res, 404, "Kora Dudi", "<h1>Login indisponível</h1><p>Esse jeito de entrar não existe.</p>");
    const int porta = porta_valida(req.get_param_value("app_porta"));
    const auto desafio = req.get_param_value("app_desafio");
    // An S256 challenge is the unpadded base64url of a 32-byte SHA-256, which is exactly 43
    // characters. Any other length is rejected before a code is issued.
    if (!porta || desafio.size() != 43 || !url_segura(desafio))
      return pagina(res, 400, "Kora Dudi", "<h1>Pedido de login inválido</h1><p>Volte pro app e tente de novo.</p>");
    std::string conta;
    bool automatico;
    {
      // The sign-in account and the auto-login switch are read together under the control lock, so
      // both come from the same setting.
      std::lock_guard t(em.controle.trava);
      conta = em.controle.conta_login;
      automatico = em.controle.login_automatico;
    }
    const auto perfil = em.perfil(conta);
    if (perfil.is_null()) return pagina(res, 500, "Kora Dudi", "<h1>Conta de teste ausente</h1>");
    // With auto-login on, no page is shown: the browser goes straight back to the app with a fresh
    // code.
    if (automatico) return res.set_redirect(retorno(porta, "codigo=" + emitir_codigo(em, desafio, conta)), 302);
    const std::string nome = perfil["username"].get<std::string>();
    const std::string rotulo = provedor == "discord" ? "Discord" : "Google";
    // Hidden fields carry the port and the challenge to the confirm route. The cancel link returns
    // to the app with erro=cancelado and no code.
    pagina(res, 200, "Entrar na Kora Dudi",
           "<h1>Entrar na Kora Dudi</h1><p>Entrando com " + rotulo + ".</p><form method=\"post\" action=\"/auth/" +
               provedor + "/confirmar\"><input type=\"hidden\" name=\"app_porta\" value=\"" + std::to_string(porta) +
               "\"><input type=\"hidden\" name=\"app_desafio\" value=\"" + escapar_html(desafio) +
               "\"><button type=\"submit\">Continuar como " + escapar_html(nome) + "</button></form><p><a href=\"" +
               escapar_html(retorno(porta, "erro=cancelado")) + "\">Cancelar</a></p>");
  });

  // Serves both GET and POST: parametros merges the query string with the form body of a POST, so
  // the same checks apply to both. The account is read again here, so a change made after the page
  // was shown takes effect.
  auto confirmar = [&em](const httplib::Request& req, httplib::Response& res) {
    const auto provedor = req.matches[1].str();
    auto p = parametros(req);
    const int porta = porta_valida(p["app_porta"]);
    const auto desafio = p["app_desafio"];
    if ((provedor != "discord" && provedor != "google") || !porta || desafio.size() != 43 || !url_segura(desafio))
      return pagina(res, 400, "Kora Dudi", "<h1>Pedido de login inválido</h1><p>Volte pro app e tente de novo.</p>");
    std::string conta;
    {
      std::lock_guard t(em.controle.trava);
      conta = em.controle.conta_login;
    }
    res.set_redirect(retorno(porta, "codigo=" + emitir_codigo(em, desafio, conta)), 302);
  };
  srv.Get(R"(/auth/(discord|google)/confirmar)", confirmar);
  srv.Post(R"(/auth/(discord|google)/confirmar)", confirmar);

  // Code + verifier → access token.
  srv.Post("/auth/app/trocar", [&em](const httplib::Request& req, httplib::Response& res) {
    // ler_objeto has already written an error response when it yields nothing, so the handler only
    // returns.
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto codigo = texto_ou(*corpo, "codigo");
    const auto verificador = texto_ou(*corpo, "verificador");
    if (codigo.empty() || verificador.empty())
      return falhar(res, 400, "PEDIDO_INVALIDO", "Faltou o código do login. Entre de novo.");
    json conta;
    std::string erro_codigo, erro_msg;
    // Failures leave the transaction through erro_codigo and erro_msg and are answered after it.
    // The checks run in this order: unknown or used code, expired code, wrong verifier. An unknown
    // code and a used code get the same answer.
    em.banco.transacao([&] {
      auto linha = em.banco.um("SELECT * FROM codigos_login WHERE hash = ?", {sha256_hex(codigo)});
      if (linha.is_null() || linha["usado"].get<std::int64_t>() != 0) {
        erro_codigo = "CODIGO_INVALIDO";
        erro_msg = "Esse login já foi usado ou não existe. Entre de novo.";
        return;
      }
      // One attempt per code, right or wrong.
      em.banco.executar("UPDATE codigos_login SET usado = 1 WHERE hash = ?", {linha["hash"]});
      // Expiry is checked after the code is marked used, so an expired code cannot be tried again
      // either.
      if (linha["expira"].get<std::int64_t>() <= agora_ms()) {
        erro_codigo = "CODIGO_EXPIRADO";
        erro_msg = "O login demorou demais. Entre de novo.";
        return;
      }
      // The base64url SHA-256 of the verifier must equal the stored challenge. A verifier outside
      // the 43–128 character rule also fails here, after the code is already spent.
      if (!verificador_valido(verificador) || base64url(sha256(verificador)) != linha["desafio"].get<std::string>()) {
        erro_codigo = "VERIFICADOR_INVALIDO";
        erro_msg = "Não deu pra confirmar o login deste computador. Entre de novo.";
        return;
      }
      conta = linha["conta"];
    });
    if (!erro_codigo.empty()) return falhar(res, 400, erro_codigo, erro_msg);
    // conta is set only when every check passed, so an empty erro_codigo means it holds the
    // account id.
    const auto token = em.emitir_token(conta.get<std::string>());
    responder(res, {{"token", token}, {"user", em.perfil(conta.get<std::string>())}});
  });

  srv.Get("/auth/me", [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.perfil(em.conta_exigida(req)));
  });

  // Signs the account out everywhere. An account action: the confirmation names no
  // bot, so its code goes to the account's own address and its token is bound to it.
  srv.Post("/auth/logout", [&em](const httplib::Request& req, httplib::Response& res) {
    const auto conta = em.conta_exigida(req);
    // When stepup.exigir returns false, it has already written the response, so the handler stops.
    if (!em.stepup.exigir(req, res, conta, "", "conta:revogar_sessoes")) return;
    // Deletes every token of the account, including the one used for this request.
    em.banco.executar("DELETE FROM tokens WHERE conta = ?", {conta});
    responder(res, {{"ok", true}});
  });
}

// Both seeds have the two accounts: the sign-in one and the owner of a shared bot.
void semear_auth(Emulador& em, Semente) {
  em.banco.executar(
      "INSERT INTO contas (id, username, email, avatar_url, discord_id, is_admin) VALUES (?, ?, ?, ?, ?, 0)",
      {"conta-1", "dono_demo", "dono@demo.koradudi.com.br", nullptr, "310000000000000001"});
  em.banco.executar(
      "INSERT INTO contas (id, username, email, avatar_url, discord_id, is_admin) VALUES (?, ?, ?, ?, ?, 0)",
      {"conta-2", "loja_parceira", "parceira@demo.koradudi.com.br", nullptr, "310000000000000002"});
}

}  // namespace

Area area_auth() { return {"auth", rotas_auth, {}, semear_auth}; }

}  // namespace emu
