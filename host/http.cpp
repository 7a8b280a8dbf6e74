/*
 * Implements the HTTP client on libcurl and handles redirects by hand. executar loops over hops,
 * each one a fresh transfer whose header callback decides, at the end of each header block,
 * whether to follow a redirect or treat the reply as final. Transferencia carries one hop's state
 * between the callbacks and the loop. Easy handles are pooled across requests, while DNS and TLS
 * session caches are shared between threads under per-kind mutexes. Certificates come from an
 * embedded bundle, and the caller's body and headers go out only while the request stays on its
 * first origin.
 */
#include "http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

// Embedded CA bundle and its size in bytes, handed to curl without copying, so it must stay alive
// for every transfer.
extern const unsigned char kora_ca_bundle[];
extern const std::size_t kora_ca_bundle_tamanho;

namespace kora {

namespace {

bool mesmo_nome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto m = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (m(a[i]) != m(b[i])) return false;
  }
  return true;
}

std::string_view aparar(std::string_view s) {
  // Trims spaces, tabs and CR/LF from both ends; header lines from curl still carry their line
  // ending.
  auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && espaco(s.front())) s.remove_prefix(1);
  while (!s.empty() && espaco(s.back())) s.remove_suffix(1);
  return s;
}

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

Url nova_url() { return Url(curl_url(), &curl_url_cleanup); }

std::optional<std::string> parte_url(CURLU* u, CURLUPart parte, unsigned int flags = 0) {
  char* p = nullptr;
  // A missing part and a non-OK code both give nullopt; the string curl returns is copied and then
  // freed.
  if (curl_url_get(u, parte, &p, flags) != CURLUE_OK || p == nullptr) return std::nullopt;
  std::string s(p);
  curl_free(p);
  return s;
}

// The absolute target of a Location value, resolved against the current URL.
std::optional<std::string> resolver(const std::string& base, std::string_view location) {
  auto u = nova_url();
  if (!u) return std::nullopt;
  const std::string alvo(location);
  if (curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(u.get(), CURLUPART_URL, alvo.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return parte_url(u.get(), CURLUPART_URL);
}

struct Origem {
  std::string esquema, host, porta;
  bool operator==(const Origem&) const = default;
};

std::optional<Origem> origem_de(std::string_view url) {
  auto u = nova_url();
  const std::string texto(url);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, texto.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto esquema = parte_url(u.get(), CURLUPART_SCHEME);
  auto host = parte_url(u.get(), CURLUPART_HOST);
  auto porta = parte_url(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!esquema || !host || !porta) return std::nullopt;
  for (auto* s : {&*esquema, &*host}) {
    for (auto& c : *s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return Origem{*esquema, *host, *porta};
}

// At most this many redirects are followed; the reply after the last allowed hop is returned as
// is.
constexpr long kMaxSaltos = 10;

bool eh_redirecionamento(long status) {
  // Only these codes are followed; any other 3xx reaches the caller like a normal reply.
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Per-transfer bookkeeping shared by the header and write callbacks.
struct Transferencia {
  CURL* curl = nullptr;
  const PedidoHttp* pedido = nullptr;
  RespostaHttp* resposta = nullptr;
  const std::string* url = nullptr;  // this hop's URL
  // False when the caller turned redirects off or the hop limit is reached.
  bool pode_seguir = true;
  // Current header block (1xx and redirects each bring one).
  bool tem_tipo = false;
  std::string tipo;
  std::optional<std::int64_t> tamanho;
  std::optional<std::string> location;
  // Set once a redirect passed the checks: this hop's body is dropped.
  std::optional<std::string> seguir_para;
  long status_redirecionamento = 0;
  bool abortado = false;
};

bool redirecionamento_aceito(const Transferencia& t, const std::string& destino) {
  // When the caller's predicate is set, it replaces the same-origin rule and sees the resolved
  // absolute URL.
  if (t.pedido->redirecionamento_permitido) return t.pedido->redirecionamento_permitido(destino);
  return mesma_origem(t.pedido->url, destino);
}

void fechar_cabecalhos(Transferencia& t) {
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  // 1xx blocks are skipped entirely; the final block follows on the same transfer.
  bool intermediario = status >= 100 && status < 200;
  bool sera_seguido = false;
  // A redirect without a Location, with one that cannot be resolved, or one the rule refuses is
  // delivered as the final reply.
  if (!intermediario && t.pode_seguir && t.location && eh_redirecionamento(status)) {
    auto destino = resolver(*t.url, *t.location);
    if (destino && redirecionamento_aceito(t, *destino)) {
      t.seguir_para = std::move(destino);
      t.status_redirecionamento = status;
      sera_seguido = true;
    }
  }
  // Only a final block fills the response and fires ao_cabecalhos.
  if (!intermediario && !sera_seguido) {
    t.resposta->recebeu_cabecalhos = true;
    t.resposta->status = status;
    t.resposta->tipo_conteudo = t.tipo;
    t.resposta->tamanho = t.tamanho;
    if (t.pedido->ao_cabecalhos) t.pedido->ao_cabecalhos(status, t.resposta->tipo_conteudo, t.tamanho);
  }
  // Reset so values from a 1xx or redirect block do not carry into the next block.
  t.tem_tipo = false;
  t.tipo.clear();
  t.tamanho.reset();
  t.location.reset();
}

std::size_t ao_cabecalho(char* dados, std::size_t, std::size_t n, void* ud) {
  auto& t = *static_cast<Transferencia*>(ud);
  std::string_view linha(dados, n);
  // A blank line closes a header block, and curl delivers it as its own callback.
  if (aparar(linha).empty()) {
    fechar_cabecalhos(t);
    return n;
  }
  std::size_t dois_pontos = linha.find(':');
  // The status line, and any other line without a colon, carries nothing kept here.
  if (dois_pontos == std::string_view::npos) return n;  // status line
  std::string_view nome = linha.substr(0, dois_pontos);
  std::string_view valor = aparar(linha.substr(dois_pontos + 1));
  if (mesmo_nome(nome, "content-type")) {
    // The first Content-Type in a block wins.
    if (!t.tem_tipo) t.tipo.assign(valor);
    t.tem_tipo = true;
  } else if (mesmo_nome(nome, "content-length")) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(valor.data(), valor.data() + valor.size(), v);
    // Only a complete, non-negative decimal is kept, so "12abc" and "-1" leave the size unknown. A
    // later valid header overwrites an earlier one.
    if (ec == std::errc() && p == valor.data() + valor.size() && v >= 0) t.tamanho = v;
  } else if (mesmo_nome(nome, "location")) {
    if (!t.location) t.location = std::string(valor);
  }
  return n;
}

std::size_t ao_corpo(char* dados, std::size_t, std::size_t n, void* ud) {
  auto& t = *static_cast<Transferencia*>(ud);
  if (t.seguir_para) return 0;  // a followed redirect's body is not read at all
  if (!t.resposta->recebeu_cabecalhos) {
    // A body without a closed header block (HTTP/0.9 style) is not a reply we accept.
    t.abortado = true;
    // Returning less than n makes curl stop with CURLE_WRITE_ERROR; abortado tells executar the
    // stop was ours.
    return 0;
  }
  if (t.pedido->ao_receber) {
    // A false return from the caller's sink ends the transfer the same way.
    if (!t.pedido->ao_receber(std::string_view(dados, n))) {
      t.abortado = true;
      return 0;
    }
  } else {
    // Without a sink, the whole body accumulates in memory.
    t.resposta->corpo.append(dados, n);
  }
  return n;
}

class Compartilhado {
 public:
  // A failed curl_share_init leaves sh_ null; valido() reports it and ClienteHttp::criar refuses
  // the client.
  Compartilhado() : sh_(curl_share_init()) {
    curl_share_setopt(sh_, CURLSHOPT_LOCKFUNC, &Compartilhado::travar);
    curl_share_setopt(sh_, CURLSHOPT_UNLOCKFUNC, &Compartilhado::destravar);
    curl_share_setopt(sh_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(sh_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(sh_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  ~Compartilhado() { curl_share_cleanup(sh_); }
  Compartilhado(const Compartilhado&) = delete;
  Compartilhado& operator=(const Compartilhado&) = delete;
  CURLSH* get() const { return sh_; }
  bool valido() const { return sh_ != nullptr; }

 private:
  static void travar(CURL*, curl_lock_data dado, curl_lock_access, void* ud) {
    static_cast<Compartilhado*>(ud)->travas_[indice(dado)].lock();
  }
  static void destravar(CURL*, curl_lock_data dado, void* ud) {
    static_cast<Compartilhado*>(ud)->travas_[indice(dado)].unlock();
  }
  static std::size_t indice(curl_lock_data d) {
    auto i = static_cast<std::size_t>(d);
    // A lock kind outside the array maps to slot 0 instead of indexing past the end.
    return i < CURL_LOCK_DATA_LAST ? i : 0;
  }
  CURLSH* sh_;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> travas_;
};

class ClienteCurl final : public ClienteHttp {
 public:
  explicit ClienteCurl(std::string agente) : agente_(std::move(agente)) {}

  bool pronto() const { return compartilhado_.valido(); }

  RespostaHttp executar(const PedidoHttp& pedido) override {
    RespostaHttp resposta;
    CURL* curl = tomar();
    if (curl == nullptr) {
      resposta.erro = "não deu pra iniciar a requisição";
      return resposta;
    }
    // One deadline covers every hop. Each transfer gets what is left, never less than 1 ms,
    // because curl reads 0 as no limit.
    const auto prazo = std::chrono::steady_clock::now() + pedido.limite;
    std::string url = pedido.url;
    std::string metodo = pedido.metodo;
    bool com_corpo = pedido.corpo.has_value();
    // Once a hop leaves the first origin this stays false, even if a later redirect comes back.
    bool na_origem = true;  // still on the first URL's origin
    for (long salto = 0;; ++salto) {
      // Reset clears the previous hop's options, and transferir sets every one again.
      if (salto > 0) curl_easy_reset(curl);
      const auto resta =
          std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
      Transferencia t;
      t.curl = curl;
      t.pedido = &pedido;
      t.resposta = &resposta;
      t.url = &url;
      t.pode_seguir = pedido.seguir_redirecionamentos && salto < kMaxSaltos;
      const CURLcode rc = transferir(curl, t, url, metodo, com_corpo, na_origem, std::max<long>(1, resta.count()));
      if (t.seguir_para) {
        // 303, and 301/302 after a POST, continue as a GET without the body (as browsers do).
        const long s = t.status_redirecionamento;
        // POST then 302 continues as GET without a body. PUT then 302 keeps PUT and its body. HEAD
        // then 303 stays HEAD.
        if (s == 303 ? metodo != "HEAD" : ((s == 301 || s == 302) && metodo == "POST")) {
          metodo = "GET";
          com_corpo = false;
        }
        na_origem = na_origem && mesma_origem(pedido.url, *t.seguir_para);
        url = std::move(*t.seguir_para);
        continue;
      }
      // A reply is complete only with a clean curl result, no abort and a final header block.
      // Otherwise whatever arrived is kept and erro is set.
      if (rc == CURLE_OK && !t.abortado && resposta.recebeu_cabecalhos) {
        resposta.completo = true;
      } else {
        // A write error caused by our own abort reads as an interrupted receive; any other code
        // uses curl's own text.
        resposta.erro = t.abortado && rc == CURLE_WRITE_ERROR ? "recebimento interrompido" : curl_easy_strerror(rc);
      }
      break;
    }
    // Once tomar has returned a handle, it goes back to the pool on the way out.
    devolver(curl);
    return resposta;
  }

  ~ClienteCurl() override {
    for (CURL* c : livres_) curl_easy_cleanup(c);
  }

 private:
  // One request on the wire: no redirect is followed by curl itself, so every hop
  // passes through fechar_cabecalhos' checks first.
  CURLcode transferir(CURL* curl, Transferencia& t, const std::string& url, const std::string& metodo, bool com_corpo,
                      bool na_origem, long limite_ms) {
    const PedidoHttp& pedido = *t.pedido;
    // NOCOPY makes curl point at the embedded bundle, and a null CAPATH keeps any certificate
    // directory out.
    curl_blob ca{const_cast<unsigned char*>(kora_ca_bundle), kora_ca_bundle_tamanho, CURL_BLOB_NOCOPY};
    curl_easy_setopt(curl, CURLOPT_SHARE, compartilhado_.get());
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    // NOSIGNAL lets transfers run on worker threads without curl using signals for timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed, on every hop.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agente_.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limite_ms);
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ao_cabecalho);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ao_corpo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    // The caller's body goes to its own origin only.
    const bool envia_corpo = com_corpo && na_origem;
    // Methods that usually carry a body announce an empty one so servers don't wait for it.
    const bool corpo_vazio = !envia_corpo && (metodo == "POST" || metodo == "PUT" || metodo == "PATCH");
    if (envia_corpo || corpo_vazio) {
      // vazio_ is a member, so the empty body's pointer stays valid through the transfer.
      const std::string* corpo = envia_corpo ? &*pedido.corpo : &vazio_;
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo->size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo->data());
      // POSTFIELDS makes curl use POST; any other method overrides the verb and keeps the body.
      if (metodo != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, metodo.c_str());
    } else if (metodo == "GET") {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (metodo == "HEAD") {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, metodo.c_str());
    }

    curl_slist* lista = nullptr;
    bool tem_tipo = false;
    // Like the body, the caller's headers are dropped once the request has left its first origin.
    if (na_origem) {
      for (const auto& [nome, valor] : pedido.cabecalhos) {
        if (mesmo_nome(nome, "content-type")) tem_tipo = true;
        // "Name;" is curl's way to send a header with an empty value.
        std::string linha = valor.empty() ? nome + ";" : nome + ": " + valor;
        lista = curl_slist_append(lista, linha.c_str());
      }
    }
    // "Content-Type:" with nothing after the colon removes the form type curl would add for a
    // posted body.
    if ((envia_corpo || corpo_vazio) && !tem_tipo) lista = curl_slist_append(lista, "Content-Type:");
    // Removes curl's Expect: 100-continue, so a body is sent without waiting for the server.
    lista = curl_slist_append(lista, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);

    const CURLcode rc = curl_easy_perform(curl);
    // The option is cleared before the list is freed, so the handle never points at freed memory.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(lista);
    return rc;
  }

  // Connections live in each easy handle's cache; handles are pooled so that
  // later requests reuse them. (libcurl's shared connection cache is not safe
  // across concurrent threads, DNS and TLS sessions are.)
  CURL* tomar() {
    {
      std::lock_guard trava(mutex_);
      if (!livres_.empty()) {
        CURL* c = livres_.back();
        livres_.pop_back();
        // Reset on take as well, so a pooled handle starts from default options.
        curl_easy_reset(c);
        return c;
      }
    }
    return curl_easy_init();
  }

  void devolver(CURL* c) {
    // Drop references to this call's stack before parking the handle.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    {
      std::lock_guard trava(mutex_);
      // At most kMaxLivres handles stay parked; any extra one is cleaned up.
      if (livres_.size() < kMaxLivres) {
        livres_.push_back(c);
        return;
      }
    }
    curl_easy_cleanup(c);
  }

  static constexpr std::size_t kMaxLivres = 16;
  std::string agente_;
  Compartilhado compartilhado_;
  // Backing store for the announced empty body used in transferir.
  const std::string vazio_;
  std::mutex mutex_;
  std::vector<CURL*> livres_;
};

}  // namespace

bool mesma_origem(std::string_view a, std::string_view b) {
  const auto x = origem_de(a);
  const auto y = origem_de(b);
  // If either URL fails to parse, the origins count as different.
  return x && y && *x == *y;
}

Resultado<std::shared_ptr<ClienteHttp>> ClienteHttp::criar(std::string agente_usuario) {
  // The function-local static makes curl_global_init run once, on the first call; later calls
  // reuse its result.
  static const CURLcode inicio = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (inicio != CURLE_OK) return Falha{curl_easy_strerror(inicio)};
  curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  // A libcurl built without TLS is refused.
  if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) return Falha{"libcurl sem suporte a TLS"};
  auto cliente = std::make_shared<ClienteCurl>(std::move(agente_usuario));
  if (!cliente->pronto()) return Falha{"não deu pra iniciar o compartilhamento de conexões"};
  return std::shared_ptr<ClienteHttp>(std::move(cliente));
}

}  // namespace kora
