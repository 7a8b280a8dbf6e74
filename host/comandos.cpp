/*
 * Turns a named command and its JSON argument text into a call on the host's services, and answers
 * it through one responder callback. Arguments are parsed once into an order-preserving object and
 * read through Leitor. Leitor throws ArgumentoInvalido on a missing or mistyped field, and
 * despachar answers that with a failure naming the field. Quick commands answer on the calling
 * thread. Network, sign-in, token lookup and update work goes to em_segundo_plano, which moves the
 * responder to a detached thread that answers when the work ends. Successful results reach the
 * responder as JSON text.
 */
#include "comandos.hpp"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "atualizacao.hpp"
#include "cofre.hpp"
#include "json_limites.hpp"
#include "links.hpp"
#include "notificacoes.hpp"
#include "plataforma/plataforma.hpp"
#include "ponte.hpp"
#include "sessao.hpp"
#include "stream.hpp"
#include "tema.hpp"
#include "zoom.hpp"

namespace kora {

namespace {

// Arguments keep the caller's member order (extra headers are sent in that order).
using Args = nlohmann::ordered_json;

// Generic failure text, used when an unexpected exception or a thread that cannot start would
// otherwise leave a command unanswered.
constexpr std::string_view kErroInterno = "Erro interno do app. Tente de novo.";

// Thrown by Leitor with the offending argument's name and caught at the end of despachar.
struct ArgumentoInvalido {
  std::string nome;
};

// Holds a reference to the parsed arguments, so it must not outlive despachar's args. The worker
// lambdas capture the extracted values, never the reader.
class Leitor {
 public:
  explicit Leitor(const Args& args) : args_(args) {}

  std::string texto(const char* nome) const {
    auto it = args_.find(nome);
    // A missing key and a wrong type are reported alike; a number given where text is expected is
    // rejected, not converted.
    if (it == args_.end() || !it->is_string()) throw ArgumentoInvalido{nome};
    return it->get<std::string>();
  }

  double numero(const char* nome) const {
    auto it = args_.find(nome);
    // Any JSON number, integer or floating, is accepted and read as double.
    if (it == args_.end() || !it->is_number()) throw ArgumentoInvalido{nome};
    return it->get<double>();
  }

  // Any JSON value; absent and null both mean "none".
  std::optional<nlohmann::json> json_ou_nada(const char* nome) const {
    auto it = args_.find(nome);
    if (it == args_.end() || it->is_null()) return std::nullopt;
    // Converted from the ordered form into a plain json value for the API call.
    return nlohmann::json(*it);
  }

  // An object of text values, in the caller's order; absent and null mean "none".
  std::optional<Cabecalhos> cabecalhos(const char* nome) const {
    auto it = args_.find(nome);
    if (it == args_.end() || it->is_null()) return std::nullopt;
    // null counts as absent. Any other non-object, or a single member that is not a string,
    // rejects the whole argument.
    if (!it->is_object()) throw ArgumentoInvalido{nome};
    Cabecalhos c;
    for (const auto& [chave, valor] : it->items()) {
      if (!valor.is_string()) throw ArgumentoInvalido{nome};
      c.emplace_back(chave, valor.get<std::string>());
    }
    return c;
  }

 private:
  const Args& args_;
};

// Compact output that replaces invalid UTF-8 instead of throwing, so a reply with bad bytes still
// serialises.
std::string para_texto(const Args& v) { return v.dump(-1, ' ', false, Args::error_handler_t::replace); }
std::string para_texto(const nlohmann::json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ok=true carries JSON text and ok=false plain failure text; the null reply is the JSON literal
// null.
Desfecho sucesso(std::string json) { return {true, std::move(json)}; }
Desfecho falha(std::string texto) { return {false, std::move(texto)}; }
Desfecho nulo() { return sucesso("null"); }

Desfecho de_resposta(const Resultado<RespostaApi>& r) {
  if (!r) return falha(r.falha());
  // Members in the record's order: status, then corpo.
  Args o = Args::object();
  o["status"] = r.valor().status;
  o["corpo"] = Args(r.valor().corpo);
  return sucesso(para_texto(o));
}

Desfecho de_json(const Resultado<nlohmann::json>& r) {
  if (!r) return falha(r.falha());
  return sucesso(para_texto(r.valor()));
}

Desfecho de_vazio(const Resultado<void>& r) { return r ? nulo() : falha(r.falha()); }

// Network and sign-in work never runs on the caller's thread: the sign-in alone
// may wait half an hour.
template <class Trabalho>
void em_segundo_plano(Responder& responder, Trabalho trabalho) {
  // The responder goes into shared ownership so the worker and the catch below can both reach it.
  // From here the caller's own responder is no longer used.
  auto resp = std::make_shared<Responder>(std::move(responder));
  try {
    std::thread([resp, trabalho = std::move(trabalho)]() mutable {
      Desfecho d;
      try {
        d = trabalho();
      } catch (const std::exception&) {
        d = falha(std::string(kErroInterno));
      }
      (*resp)(std::move(d));
    }).detach();
  } catch (const std::system_error&) {
    (*resp)(falha(std::string(kErroInterno)));
  }
}

}  // namespace

void despachar(Contexto& ctx, const std::string& comando, const std::string& args_json, Responder responder) {
  // "" and null mean no arguments; anything else that is not an object (or that
  // nests too deep to convert safely) makes every required argument read as missing.
  Args args = args_json.empty() || !profundidade_json_aceitavel(args_json) ? Args::object()
                                                                           : Args::parse(args_json, nullptr, false);
  // Parsing runs with exceptions off, so malformed text arrives here as a discarded value rather
  // than a throw.
  if (!args.is_object()) args = Args::object();
  Leitor ler(args);
  Estado& estado = ctx.estado;
  Plataforma& plataforma = ctx.plataforma;
  // A copy, so the async branches can move their own emitter into the worker without touching the
  // context.
  Emissor emitir = ctx.emitir;

  try {
    // Every argument is read before any work starts, so a bad argument fails the command without
    // launching a thread.
    if (comando == "api") {
      std::string metodo = ler.texto("metodo");
      std::string caminho = ler.texto("caminho");
      auto corpo = ler.json_ou_nada("corpo");
      auto cabecalhos = ler.cabecalhos("cabecalhos");
      // estado is captured by reference, so the context's state must outlive the worker. corpo and
      // cabecalhos pass as pointers, null when absent.
      em_segundo_plano(responder, [&estado, metodo = std::move(metodo), caminho = std::move(caminho),
                                   corpo = std::move(corpo), cabecalhos = std::move(cabecalhos)] {
        return de_resposta(
            api(estado, metodo, caminho, corpo ? &*corpo : nullptr, cabecalhos ? &*cabecalhos : nullptr));
      });
    } else if (comando == "api_stream") {
      std::string caminho = ler.texto("caminho");
      auto corpo = ler.json_ou_nada("corpo");
      std::string canal = ler.texto("canal");
      em_segundo_plano(responder, [&estado, emitir = std::move(emitir), caminho = std::move(caminho),
                                   corpo = std::move(corpo), canal = std::move(canal)] {
        return de_resposta(api_stream(estado, caminho, corpo ? &*corpo : nullptr, canal, emitir));
      });
    } else if (comando == "entrar") {
      std::string provedor = ler.texto("provedor");
      // plataforma is also captured by reference and must outlive the sign-in worker.
      em_segundo_plano(responder, [&estado, &plataforma, provedor = std::move(provedor)] {
        return de_json(entrar(estado, provedor, plataforma));
      });
    } else if (comando == "entrar_teste") {
      // The test-account sign-in is switched off: fail at once, start nothing.
      responder(falha("indisponível"));
    } else if (comando == "cancelar_login") {
      cancelar_login(estado);
      responder(nulo());
    } else if (comando == "sair") {
      // sair ignores every vault failure, so this branch always answers null.
      sair();
      responder(nulo());
    } else if (comando == "sessao_salva") {
      // Only whether the vault holds a session; the token itself never leaves.
      em_segundo_plano(responder, [] { return sucesso(ler_token() ? "true" : "false"); });
    } else if (comando == "config_app") {
      Args o = Args::object();
      o["versao"] = std::string(kVersao);
      o["teste"] = false;
      o["plataforma"] = std::string(kNomePlataforma);
      responder(sucesso(para_texto(o)));
    } else if (comando == "verificar_atualizacao") {
      em_segundo_plano(responder, [&estado] {
        auto r = verificar_atualizacao(estado);
        // Only an object reply is reshaped; a failure or any other JSON value goes through de_json
        // unchanged. A missing versao or notas becomes null.
        if (r && r.valor().is_object()) {
          // InfoAtualizacao in its record order: versao, notas.
          Args o = Args::object();
          o["versao"] = Args(r.valor().value("versao", nlohmann::json()));
          o["notas"] = Args(r.valor().value("notas", nlohmann::json()));
          return sucesso(para_texto(o));
        }
        return de_json(r);
      });
    } else if (comando == "instalar_atualizacao") {
      em_segundo_plano(responder,
                       [&estado, emitir = std::move(emitir)] { return de_json(instalar_atualizacao(estado, emitir)); });
    } else if (comando == "definir_tema") {
      std::string tema = ler.texto("tema");
      responder(de_vazio(plataforma.definir_tema(tema_de(tema))));
    } else if (comando == "definir_zoom") {
      double fator = ler.numero("fator");
      auto r = definir_zoom(ctx.zoom, plataforma, fator);
      // The accepted zoom value is sent back as its JSON text.
      responder(r ? sucesso(para_texto(nlohmann::json(r.valor()))) : falha(r.falha()));
    } else if (comando == "notificar") {
      std::string titulo = ler.texto("titulo");
      std::string corpo = ler.texto("corpo");
      responder(de_vazio(notificar(plataforma, titulo, corpo)));
    } else if (comando == "abrir_no_navegador") {
      std::string caminho = ler.texto("caminho");
      responder(de_vazio(abrir_no_navegador(estado, plataforma, caminho)));
    } else {
      // An unknown command is answered as a failure that echoes its name.
      responder(falha("comando desconhecido: " + comando));
    }
  } catch (const ArgumentoInvalido& e) {
    // Leitor throws before any worker starts, so the responder is still held here.
    responder(falha("argumento inválido em " + comando + ": " + e.nome));
  } catch (const std::exception&) {
    // Never let a failure unwind into the toolkit's callback; an async command's
    // responder has already moved to its worker, which answers on its own.
    if (responder) responder(falha(std::string(kErroInterno)));
  }
}

}  // namespace kora
