// Manifest fetch, download, signature check and file replacement against a real
// loopback server, through the real HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "atualizacao.hpp"
#include "http.hpp"

extern const char kChavePublicaAtualizacao[];

#include "arquivos_teste.hpp"

namespace fs = std::filesystem;
using namespace kora;
using json = nlohmann::json;

using kora::teste::gravar;
using kora::teste::ler;

namespace {

// One progress callback as received: the event name, the payload parsed as JSON, and the raw text
// so tests can check its exact serialization.
struct Evento {
  std::string nome;
  json payload;
  std::string texto;
};

class Atualizacao : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder, a 300000-byte package signed with the build's test
  // key, a loopback server on a free port, and an old program file with mode 0751 for an update to
  // replace.
  void SetUp() override {
    char modelo[] = "/tmp/kora-atualizacao-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    dir_ = modelo;
    pacote_ = std::string(300000, '\0');
    // Byte i is (i*31)%253, a fixed pattern; byte 1000, for instance, is 31000 % 253 = 134.
    for (std::size_t i = 0; i < pacote_.size(); ++i) pacote_[i] = static_cast<char>((i * 31) % 253);
    gravar(dir_ / "pacote", pacote_);
    const auto cmd = std::string(KORA_MINISIGN) + " -S -s " KORA_CHAVE_TESTE_SEC " -m " + (dir_ / "pacote").string() +
                     " -x " + (dir_ / "pacote.minisig").string() + " >/dev/null";
    // Stops the test if signing fails, since every install case needs the .minisig text.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    assinatura_ = ler(dir_ / "pacote.minisig");

    servidor_.Get("/app-pc/latest.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard trava(mutex_);
      // When redirecionar_manifesto_ is set, the manifest route answers 302 to it instead of
      // serving the manifest.
      if (!redirecionar_manifesto_.empty()) return res.set_redirect(redirecionar_manifesto_, 302);
      res.status = status_manifesto_;
      res.set_content(manifesto_, "application/json");
    });
    servidor_.Get("/pacote", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard trava(mutex_);
      // Counted under the lock before the status is looked at, so downloads_ shows whether the
      // package was requested at all, even for a failing status.
      ++downloads_;
      res.status = status_pacote_;
      if (status_pacote_ != 200) return;
      // With com_tamanho_ the body carries a Content-Length. Otherwise it is sent chunked in
      // 16384-byte writes, so the client never learns the total.
      if (com_tamanho_) {
        res.set_content(servido_, "application/octet-stream");
        return;
      }
      const auto dados = servido_;
      res.set_chunked_content_provider("application/octet-stream", [dados](std::size_t, httplib::DataSink& sink) {
        for (std::size_t i = 0; i < dados.size(); i += 16384) {
          sink.write(dados.data() + i, std::min<std::size_t>(16384, dados.size() - i));
        }
        sink.done();
        return true;
      });
    });
    // Redirect chains: /salto/N answers 302 to saltos_[N].
    servidor_.Get("/outro.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"version":"0.9.0","platforms":{}})", "application/json");
    });
    servidor_.Get(R"(/salto/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard trava(mutex_);
      // The captured number indexes saltos_: /salto/0 redirects to saltos_[0], and an entry that
      // is itself /salto/1 chains on to saltos_[1].
      res.set_redirect(saltos_.at(std::stoul(req.matches[1].str())), 302);
    });
    // One request per connection, so stopping never waits on an idle keep-alive.
    servidor_.set_keep_alive_max_count(1);
    // Binds to a free loopback port. The loop below waits until the server thread is running, so
    // the first request does not race the start.
    porta_ = servidor_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(porta_, 0);
    thread_ = std::thread([this] { servidor_.listen_after_bind(); });
    while (!servidor_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    auto cliente = ClienteHttp::criar(std::string(kAgenteUsuario));
    ASSERT_TRUE(cliente.ok()) << cliente.falha();
    // Site and API share the loopback origin, so the manifest and the package URL both point at
    // this server.
    estado_.origem_site = "http://127.0.0.1:" + std::to_string(porta_);
    estado_.origem_api = estado_.origem_site;
    estado_.cliente_http = cliente.valor();
    servido_ = pacote_;
    definir_manifesto("0.8.54", "Correções");

    destino_ = dir_ / "programa" / "kora-dudi";
    fs::create_directories(destino_.parent_path());
    gravar(destino_, "versão antiga");
    ::chmod(destino_.c_str(), 0751);
  }

  void TearDown() override {
    // stop() must come before join, since listen_after_bind blocks the thread until then.
    servidor_.stop();
    if (thread_.joinable()) thread_.join();
    fs::remove_all(dir_);
  }

  // An empty assinatura means the real signature made in SetUp. Any other text is served verbatim,
  // which lets tests supply a bad or base64 signature.
  void definir_manifesto(const std::string& versao, std::optional<std::string> notas, std::string assinatura = "") {
    json m = {
        {"version", versao},
        {"pub_date", "2026-12-01T10:00:00Z"},
        {"platforms",
         {{"linux-x86_64",
           {{"url", estado_.origem_site + "/pacote"}, {"signature", assinatura.empty() ? assinatura_ : assinatura}}}}}};
    if (notas) m["notes"] = *notas;
    std::lock_guard trava(mutex_);
    manifesto_ = m.dump();
  }

  // Fetches the offer for kVersao and installs it into destino_, recording each progress event.
  // eventos_ is cleared first, so each loop pass sees only its own events.
  Resultado<void> instalar() {
    eventos_.clear();
    auto oferta = buscar_oferta(estado_, kVersao);
    if (!oferta) return Falha{oferta.falha()};
    EXPECT_TRUE(oferta.valor().has_value());
    return baixar_e_substituir(estado_, *oferta.valor(), kChavePublicaAtualizacao, destino_.string(),
                               [this](std::string_view nome, const std::string& payload) {
                                 eventos_.push_back({std::string(nome), json::parse(payload), payload});
                               });
  }

  // Nothing but the program itself is left in its folder.
  void pasta_limpa() {
    // Run after both successes and failures, so no temporary or leftover file may remain beside
    // the program either way.
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(destino_.parent_path())) nomes.push_back(e.path().filename());
    EXPECT_EQ(nomes, std::vector<std::string>{"kora-dudi"});
  }

  fs::path dir_, destino_;
  std::string pacote_, assinatura_, servido_, manifesto_;
  httplib::Server servidor_;
  std::thread thread_;
  int porta_ = 0;
  std::mutex mutex_;
  int status_manifesto_ = 200, status_pacote_ = 200, downloads_ = 0;
  std::vector<std::string> saltos_;
  std::string redirecionar_manifesto_;
  bool com_tamanho_ = true;
  Estado estado_;
  std::vector<Evento> eventos_;
};

TEST_F(Atualizacao, VerificarRespondeVersaoENotasOuNulo) {
  struct Caso {
    std::string versao;
    std::optional<std::string> notas;
    json esperado;
  };
  // Only newer versions give an offer: 0.8.53 and 0.8.52 give null while 0.10.0 is offered, so
  // version parts must compare as numbers, not as text. Missing notes appear as JSON null rather
  // than being left out.
  const Caso casos[] = {
      {"0.8.53", "x", nullptr},
      {"0.8.52", std::nullopt, nullptr},
      {"0.8.54", "Correções", {{"versao", "0.8.54"}, {"notas", "Correções"}}},
      {"0.10.0", std::nullopt, {{"versao", "0.10.0"}, {"notas", nullptr}}},
  };
  for (const auto& c : casos) {
    definir_manifesto(c.versao, c.notas);
    const auto r = verificar_atualizacao(estado_);
    ASSERT_TRUE(r.ok()) << r.falha();
    EXPECT_EQ(r.valor(), c.esperado) << c.versao;
  }
}

TEST_F(Atualizacao, VerificarFalhaComTextoDaFacilidade) {
  status_manifesto_ = 404;
  auto r = verificar_atualizacao(estado_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "Could not fetch a valid release JSON from the remote (status: 404)");

  status_manifesto_ = 200;
  manifesto_ = R"({"version":"0.9.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})";
  r = verificar_atualizacao(estado_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "the platform `linux-x86_64` was not found on the response `platforms` object");

  // Nothing is expected to listen on loopback port 1, so the request fails to connect; only the
  // prefix of the message is checked.
  estado_.origem_site = "http://127.0.0.1:1";
  r = verificar_atualizacao(estado_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha().rfind("error sending request for the update manifest", 0), 0u) << r.falha();
}

TEST_F(Atualizacao, BaixaComESemTamanhoEmOrdemESubstitui) {
  // Runs both body shapes: total is the package size with Content-Length and null without it.
  // baixado must rise strictly and end at the full size.
  for (const bool com_tamanho : {true, false}) {
    SCOPED_TRACE(com_tamanho ? "com Content-Length" : "sem Content-Length");
    com_tamanho_ = com_tamanho;
    gravar(destino_, "versão antiga");
    const auto r = instalar();
    ASSERT_TRUE(r.ok()) << r.falha();
    ASSERT_GE(eventos_.size(), 3u);  // several pieces, then "instalando"
    std::int64_t anterior = 0;
    for (std::size_t i = 0; i + 1 < eventos_.size(); ++i) {
      EXPECT_EQ(eventos_[i].nome, "atualizacao-progresso");
      const auto& p = eventos_[i].payload;
      EXPECT_EQ(p["fase"], "baixando");
      EXPECT_GT(p["baixado"].get<std::int64_t>(), anterior);
      anterior = p["baixado"].get<std::int64_t>();
      EXPECT_EQ(p["total"], com_tamanho ? json(pacote_.size()) : json(nullptr));
    }
    EXPECT_EQ(anterior, static_cast<std::int64_t>(pacote_.size()));
    EXPECT_EQ(eventos_.back().nome, "atualizacao-progresso");
    // The last event has a fixed payload, so its raw text is compared, field order included.
    EXPECT_EQ(eventos_.back().texto, R"({"baixado":0,"total":null,"fase":"instalando"})");
    EXPECT_EQ(ler(destino_), pacote_);
    struct stat info {};
    ASSERT_EQ(::stat(destino_.c_str(), &info), 0);
    // The new file keeps the old one's 0751 mode; masking with 07777 compares the permission and
    // special bits only.
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    pasta_limpa();
  }
}

TEST_F(Atualizacao, AssinaturaEmBase64TambemServe) {
  // sodium_base64_ENCODED_LEN counts the terminating NUL, hence the one-byte resize below.
  std::string b64(sodium_base64_ENCODED_LEN(assinatura_.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(assinatura_.data()),
                    assinatura_.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.size() - 1);
  definir_manifesto("0.8.54", std::nullopt, b64);
  const auto r = instalar();
  ASSERT_TRUE(r.ok()) << r.falha();
  EXPECT_EQ(ler(destino_), pacote_);
}

// Each case restores the server and then breaks one thing. The old content, its mode and a clean
// folder must all survive.
TEST_F(Atualizacao, PacoteAdulteradoOuRecusadoNaoInstalaNada) {
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    std::string falha;
  };
  auto adulterado = pacote_;
  // Flips one bit of one byte, so the size stays the same and only the signature check can catch
  // it.
  adulterado[1000] ^= 1;
  const Caso casos[] = {
      {"adulterado", [&] { servido_ = adulterado; },
       "The signature verification failed: the file signature does not match"},
      {"404", [&] { status_pacote_ = 404; }, "Download request failed with status: 404"},
      {"assinatura ilegível", [&] { definir_manifesto("0.8.54", std::nullopt, "lixo"); },
       "The signature verification failed: the signature is not a valid minisign signature"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    servido_ = pacote_;
    status_pacote_ = 200;
    definir_manifesto("0.8.54", std::nullopt);
    c.preparar();
    const auto r = instalar();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), c.falha);
    EXPECT_EQ(ler(destino_), "versão antiga");
    struct stat info {};
    ASSERT_EQ(::stat(destino_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    pasta_limpa();
  }
}

TEST_F(Atualizacao, EnderecoDoPacoteSoHttpsOuLoopback) {
  for (const char* url : {"http://example.com/pacote", "file:///etc/passwd", "ftp://127.0.0.1/pacote",
                          "http://127.0.0.1.example.com/pacote", "pacote"}) {
    const OfertaAtualizacao oferta{"0.8.54", std::nullopt, url, assinatura_, std::nullopt};
    const auto r = baixar_e_substituir(estado_, oferta, kChavePublicaAtualizacao, destino_.string(), nullptr);
    ASSERT_FALSE(r.ok()) << url;
    EXPECT_EQ(r.falha(), "the download URL must use https");
  }
  EXPECT_EQ(downloads_, 0);
  EXPECT_EQ(ler(destino_), "versão antiga");
}

// Every hop of a download is held to the rule of the first URL: a cleartext leg
// elsewhere could serve an older signed build.
TEST_F(Atualizacao, RedirecionamentosSeguemAMesmaRegraEmCadaSalto) {
  const std::string local = estado_.origem_site;
  struct Caso {
    std::vector<std::string> saltos;
    bool instala;
  };
  const Caso casos[] = {
      {{"http://example.invalid/pacote"}, false},
      {{"http://10.0.0.1:" + std::to_string(porta_) + "/pacote"}, false},
      {{local + "/salto/1", "http://example.invalid/pacote"}, false},
      {{"ftp://127.0.0.1/pacote"}, false},
      {{local + "/pacote"}, true},
      {{"/salto/1", "http://localhost:" + std::to_string(porta_) + "/pacote"}, true},
  };
  for (const auto& c : casos) {
    {
      std::lock_guard trava(mutex_);
      saltos_ = c.saltos;
      downloads_ = 0;
    }
    gravar(destino_, "versão antiga");
    const OfertaAtualizacao oferta{"0.8.54", std::nullopt, local + "/salto/0", assinatura_, std::nullopt};
    const auto r = baixar_e_substituir(estado_, oferta, kChavePublicaAtualizacao, destino_.string(), nullptr);
    if (c.instala) {
      EXPECT_TRUE(r.ok()) << c.saltos.back() << ": " << r.falha();
      EXPECT_EQ(ler(destino_), pacote_);
    } else {
      ASSERT_FALSE(r.ok()) << c.saltos.back();
      // A refused hop shows up as the 302 status itself.
      EXPECT_EQ(r.falha(), "Download request failed with status: 302");
      EXPECT_EQ(ler(destino_), "versão antiga");
      EXPECT_EQ(downloads_, 0);
    }
    pasta_limpa();
  }
}

TEST_F(Atualizacao, ManifestoHostilFalhaSemCrescerNemCair) {
  struct Caso {
    std::string corpo;
    std::string falha;
  };
  // 100000 nested arrays; a deep value inside an object and a deep top-level array must both be
  // refused with the depth message.
  const std::string fundo = std::string(100000, '[') + std::string(100000, ']');
  // kMaxManifesto + 1 spaces is one byte over the cap that the message calls 1 MiB.
  const Caso casos[] = {
      {std::string(kMaxManifesto + 1, ' '),
       "Failed to deserialize the update manifest: the response is larger than 1 MiB"},
      {R"({"version":"0.9.0","x":)" + fundo + "}",
       "Failed to deserialize the update manifest: the response nests too deep"},
      {fundo, "Failed to deserialize the update manifest: the response nests too deep"},
  };
  for (const auto& c : casos) {
    {
      std::lock_guard trava(mutex_);
      manifesto_ = c.corpo;
    }
    const auto r = verificar_atualizacao(estado_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), c.falha);
  }
  // The manifest's redirects are held to the download's rule too.
  definir_manifesto("0.8.54", std::nullopt);
  // A cleartext redirect off loopback fails with status 302. A loopback redirect through /salto/0
  // is followed to outro.json, and its empty platforms object then gives the missing-platform
  // error, which shows that the hop was taken.
  for (const auto& [alvo, falha] :
       std::vector<std::pair<std::string, std::string>>{{"http://example.invalid/app-pc/latest.json", "(status: 302)"},
                                                        {"/salto/0", "the platform `linux-x86_64` was not found"}}) {
    {
      std::lock_guard trava(mutex_);
      redirecionar_manifesto_ = alvo;
      saltos_ = {estado_.origem_site + "/outro.json"};
    }
    const auto r = verificar_atualizacao(estado_);
    ASSERT_FALSE(r.ok()) << alvo;
    EXPECT_NE(r.falha().find(falha), std::string::npos) << r.falha();
  }
}

TEST_F(Atualizacao, PastaSemEscritaFalhaSemBaixar) {
  // /proc accepts no new files, whoever runs the test (root included).
  const OfertaAtualizacao oferta{"0.8.54", std::nullopt, estado_.origem_site + "/pacote", assinatura_, std::nullopt};
  // The destination is checked before any download starts: the failure carries the install message
  // and downloads_ stays 0.
  const auto r = baixar_e_substituir(estado_, oferta, kChavePublicaAtualizacao, "/proc/version", nullptr);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha().rfind("Não deu pra instalar a atualização", 0), 0u) << r.falha();
  EXPECT_EQ(downloads_, 0);
}

}  // namespace
