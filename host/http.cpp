#include "http.hpp"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <mutex>
#include <vector>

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
  auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && espaco(s.front())) s.remove_prefix(1);
  while (!s.empty() && espaco(s.back())) s.remove_suffix(1);
  return s;
}

// Per-transfer bookkeeping shared by the header and write callbacks.
struct Transferencia {
  CURL* curl = nullptr;
  const PedidoHttp* pedido = nullptr;
  RespostaHttp* resposta = nullptr;
  bool seguir = true;
  // Current header block (1xx and followed redirects each bring one).
  bool tem_tipo = false;
  std::string tipo;
  std::optional<std::int64_t> tamanho;
  bool tem_location = false;
  bool abortado = false;
};

void fechar_cabecalhos(Transferencia& t) {
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  bool intermediario = status >= 100 && status < 200;
  bool sera_seguido =
      t.seguir && t.tem_location && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
  if (!intermediario && !sera_seguido) {
    t.resposta->recebeu_cabecalhos = true;
    t.resposta->status = status;
    t.resposta->tipo_conteudo = t.tipo;
    t.resposta->tamanho = t.tamanho;
    if (t.pedido->ao_cabecalhos) t.pedido->ao_cabecalhos(status, t.resposta->tipo_conteudo, t.tamanho);
  }
  t.tem_tipo = false;
  t.tipo.clear();
  t.tamanho.reset();
  t.tem_location = false;
}

std::size_t ao_cabecalho(char* dados, std::size_t, std::size_t n, void* ud) {
  auto& t = *static_cast<Transferencia*>(ud);
  std::string_view linha(dados, n);
  if (aparar(linha).empty()) {
    fechar_cabecalhos(t);
    return n;
  }
  std::size_t dois_pontos = linha.find(':');
  if (dois_pontos == std::string_view::npos) return n;  // status line
  std::string_view nome = linha.substr(0, dois_pontos);
  std::string_view valor = aparar(linha.substr(dois_pontos + 1));
  if (mesmo_nome(nome, "content-type")) {
    if (!t.tem_tipo) t.tipo.assign(valor);
    t.tem_tipo = true;
  } else if (mesmo_nome(nome, "content-length")) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(valor.data(), valor.data() + valor.size(), v);
    if (ec == std::errc() && p == valor.data() + valor.size() && v >= 0) t.tamanho = v;
  } else if (mesmo_nome(nome, "location")) {
    t.tem_location = true;
  }
  return n;
}

std::size_t ao_corpo(char* dados, std::size_t, std::size_t n, void* ud) {
  auto& t = *static_cast<Transferencia*>(ud);
  if (!t.resposta->recebeu_cabecalhos) {
    // A body without a closed header block (HTTP/0.9 style) is not a reply we accept.
    t.abortado = true;
    return 0;
  }
  if (t.pedido->ao_receber) {
    if (!t.pedido->ao_receber(std::string_view(dados, n))) {
      t.abortado = true;
      return 0;
    }
  } else {
    t.resposta->corpo.append(dados, n);
  }
  return n;
}

class Compartilhado {
 public:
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
    Transferencia t;
    t.curl = curl;
    t.pedido = &pedido;
    t.resposta = &resposta;
    t.seguir = pedido.seguir_redirecionamentos;

    curl_blob ca{const_cast<unsigned char*>(kora_ca_bundle), kora_ca_bundle_tamanho, CURL_BLOB_NOCOPY};
    curl_easy_setopt(curl, CURLOPT_SHARE, compartilhado_.get());
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, pedido.seguir_redirecionamentos ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agente_.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(pedido.limite.count()));
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, pedido.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ao_cabecalho);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ao_corpo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    const std::string& metodo = pedido.metodo;
    bool com_corpo = pedido.corpo.has_value();
    // Methods that usually carry a body announce an empty one so servers don't wait for it.
    bool corpo_vazio = !com_corpo && (metodo == "POST" || metodo == "PUT" || metodo == "PATCH");
    if (com_corpo || corpo_vazio) {
      const std::string* corpo = com_corpo ? &*pedido.corpo : &vazio_;
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo->size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo->data());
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
    for (const auto& [nome, valor] : pedido.cabecalhos) {
      if (mesmo_nome(nome, "content-type")) tem_tipo = true;
      // "Name;" is curl's way to send a header with an empty value.
      std::string linha = valor.empty() ? nome + ";" : nome + ": " + valor;
      lista = curl_slist_append(lista, linha.c_str());
    }
    if ((com_corpo || corpo_vazio) && !tem_tipo) lista = curl_slist_append(lista, "Content-Type:");
    lista = curl_slist_append(lista, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);

    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK && !t.abortado && resposta.recebeu_cabecalhos) {
      resposta.completo = true;
    } else {
      resposta.erro = t.abortado && rc == CURLE_WRITE_ERROR ? "recebimento interrompido" : curl_easy_strerror(rc);
    }
    curl_slist_free_all(lista);
    devolver(curl);
    return resposta;
  }

  ~ClienteCurl() override {
    for (CURL* c : livres_) curl_easy_cleanup(c);
  }

 private:
  // Connections live in each easy handle's cache; handles are pooled so that
  // later requests reuse them. (libcurl's shared connection cache is not safe
  // across concurrent threads, DNS and TLS sessions are.)
  CURL* tomar() {
    {
      std::lock_guard trava(mutex_);
      if (!livres_.empty()) {
        CURL* c = livres_.back();
        livres_.pop_back();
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
  const std::string vazio_;
  std::mutex mutex_;
  std::vector<CURL*> livres_;
};

}  // namespace

Resultado<std::shared_ptr<ClienteHttp>> ClienteHttp::criar(std::string agente_usuario) {
  static const CURLcode inicio = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (inicio != CURLE_OK) return Falha{curl_easy_strerror(inicio)};
  curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) return Falha{"libcurl sem suporte a TLS"};
  auto cliente = std::make_shared<ClienteCurl>(std::move(agente_usuario));
  if (!cliente->pronto()) return Falha{"não deu pra iniciar o compartilhamento de conexões"};
  return std::shared_ptr<ClienteHttp>(std::move(cliente));
}

}  // namespace kora
