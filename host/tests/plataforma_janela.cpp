// The real window and web view under the test display: IPC answers (sync,
// async, failures), events, packed files with their headers, and the theme
// reaching the page's prefers-color-scheme.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "plataforma/estado_janela.hpp"
#include "plataforma/fabrica.hpp"

namespace kora {
namespace {

// The page served at /index.html. It loads only /teste.js, so the policy's script-src 'self' has
// to admit that script before the test can get any message.
constexpr const char* kPagina = R"(<!doctype html><html><head><meta charset="utf-8">
<script src="/teste.js"></script></head><body>teste</body></html>)";

// Runs the whole exchange from inside the page. The awaited k() calls rely on postMessage
// returning a promise that the host's responder settles. The final 'pronto' message bundles every
// answer, the 404 status, the script's own response headers and the starting colour scheme.
// __koraEvento sends host events back as 'evento' messages, and each colour-scheme change posts
// 'tema'.
constexpr const char* kScript = R"JS(
const k = (comando, args) => window.webkit.messageHandlers.kora.postMessage({ comando, args });
const mq = matchMedia('(prefers-color-scheme: dark)');
window.__koraEvento = (e) => { k('evento', [e.evento, e.payload]); };
mq.addEventListener('change', () => k('tema', { escuro: mq.matches }));
(async () => {
  const eco = await k('eco', { x: 1, texto: 'ação' });
  let erro = '';
  try { await k('falhar', {}); } catch (e) { erro = e.message; }
  const assinc = await k('assinc');
  const status404 = await fetch('/nao-existe.js').then((r) => r.status, () => -1);
  const r = await fetch('/teste.js');
  k('pronto', { eco, erro, assinc, status404, tipo: r.headers.get('content-type'),
                csp: r.headers.get('content-security-policy'), escuro: mq.matches });
})();
)JS";

// The policy expected as the content-security-policy header on packed files.
// PaginaConversaComOHost compares the header with this exact text.
constexpr const char* kPolitica = "default-src 'self'; script-src 'self'";

// One call from the page as ao_invocar received it: the command name and its arguments as raw JSON
// text.
struct Mensagem {
  std::string comando;
  std::string args;
};

class JanelaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no X display, or if GTK cannot start, every test in this fixture is reported as
    // skipped.
    if (g_getenv("DISPLAY") == nullptr || !gtk_init_check(nullptr, nullptr)) {
      GTEST_SKIP() << "no display";
    }
    // GLib reads XDG_CONFIG_HOME once per process: one folder for all tests here.
    static const std::string pasta = [] {
      // Makes a fresh folder and points XDG_CONFIG_HOME at it before GLib first reads that
      // variable. Config lookups made through GLib then land in a throwaway place.
      gchar* p = g_dir_make_tmp("kora-janela-XXXXXX", nullptr);
      std::string s = p;
      g_free(p);
      g_setenv("XDG_CONFIG_HOME", s.c_str(), TRUE);
      return s;
    }();
    // Only TearDown uses pasta_, and it removes the state file only when pasta_ is non-empty. A
    // skipped SetUp leaves it empty.
    pasta_ = pasta;

    OpcoesJanela op;
    // Serves only the two packed files. Any other path yields nullopt, which the page's fetch of
    // /nao-existe.js expects to see as status 404.
    op.ler_ativo = [](std::string_view caminho) -> std::optional<Ativo> {
      static const std::map<std::string, std::pair<std::string, std::string>> arquivos = {
          {"/index.html", {"text/html; charset=utf-8", kPagina}},
          {"/teste.js", {"text/javascript; charset=utf-8", kScript}},
      };
      auto it = arquivos.find(std::string(caminho));
      if (it == arquivos.end()) return std::nullopt;
      // Ativo takes the path, then the content type, then the body. The page reads the content
      // type back from the response header.
      return Ativo{it->first, it->second.first, it->second.second};
    };
    op.politica = [] { return std::string(kPolitica); };
    // Each call is recorded before it is answered, so esperar can find it in mensagens_.
    op.ao_invocar = [this](const std::string& comando, const std::string& args, ResponderPagina responder) {
      mensagens_.push_back({comando, args});
      // eco returns the arguments unchanged. responder(false, …) makes the page's await throw,
      // with that text as the error message.
      if (comando == "eco") return responder(true, args);
      if (comando == "falhar") return responder(false, "não deu: ç");
      if (comando == "assinc") {
        // Answers from a detached thread after ao_invocar has returned. This checks that responder
        // can be called off the window thread. It is captured by value, so it outlives this call.
        std::thread([responder] { responder(true, R"({"de":"outra thread"})"); }).detach();
        return;
      }
      // Any other command (evento, tema, pronto) is acknowledged with JSON null.
      responder(true, "null");
    };
    auto j = criar_plataforma_janela(std::move(op));
    ASSERT_TRUE(j.ok()) << j.falha();
    janela_ = std::move(j.valor());
  }

  void TearDown() override {
    // The state file is removed after each test, so EstadoDaJanelaVaiProArquivo cannot pass on a
    // file left by an earlier window.
    janela_.reset();
    if (!pasta_.empty()) {
      g_remove(caminho_estado_janela().c_str());
    }
  }

  // Runs the main loop until a message named `comando` arrives after `desde`.
  const Mensagem* esperar(const std::string& comando, std::size_t desde = 0) {
    // Each wait gives up after 60 seconds and returns nullptr, which the callers turn into an
    // assertion failure.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limite) {
      // Scans from desde, so messages that came before an action are ignored. Callers pass the
      // size taken before the action, or one past an earlier hit.
      for (std::size_t i = desde; i < mensagens_.size(); ++i) {
        if (mensagens_[i].comando == comando) return &mensagens_[i];
      }
      // Runs one pending main-loop event without blocking. When none was ready it sleeps 2 ms
      // instead of spinning.
      g_main_context_iteration(nullptr, FALSE) || (g_usleep(2000), true);
    }
    return nullptr;
  }

  std::string pasta_;
  std::unique_ptr<PlataformaJanela> janela_;
  std::vector<Mensagem> mensagens_;
};

TEST_F(JanelaTeste, PaginaConversaComOHost) {
  const Mensagem* pronto = esperar("pronto");
  ASSERT_NE(pronto, nullptr);
  const std::string& a = pronto->args;
  // JSON objects are unordered: the sandboxed web process hands them across in
  // an order of its own.
  const auto pagina = nlohmann::json::parse(a, nullptr, false);
  ASSERT_TRUE(pagina.is_object()) << a;
  // eco is compared as JSON because its key order can vary. The other fields are single values or
  // one-key objects, so a plain substring search holds for them.
  EXPECT_EQ(pagina.value("eco", nlohmann::json()), nlohmann::json::parse(R"({"x":1,"texto":"ação"})")) << a;
  EXPECT_NE(a.find(R"("erro":"não deu: ç")"), std::string::npos) << a;
  EXPECT_NE(a.find(R"("assinc":{"de":"outra thread"})"), std::string::npos) << a;
  EXPECT_NE(a.find(R"("status404":404)"), std::string::npos) << a;
  EXPECT_NE(a.find(R"("tipo":"text/javascript; charset=utf-8")"), std::string::npos) << a;
  EXPECT_NE(a.find(R"("csp":"default-src 'self'; script-src 'self'")"), std::string::npos) << a;

  // Events from any thread reach window.__koraEvento in emission order.
  const std::size_t antes = mensagens_.size();
  std::thread([this] {
    // The payload carries </script> and escaped quotes, to check that passing it into the page
    // keeps the text intact.
    janela_->emitir_evento("teste-um", R"({"texto":"</script>\"aspas\""})");
    janela_->emitir_evento("teste-dois", "[1,2]");
  }).join();
  const Mensagem* um = esperar("evento", antes);
  ASSERT_NE(um, nullptr);
  EXPECT_EQ(um->args, R"(["teste-um",{"texto":"</script>\"aspas\""}])");
  const Mensagem* dois = esperar("evento", antes + 1);
  ASSERT_NE(dois, nullptr);
  EXPECT_EQ(dois->args, R"(["teste-dois",[1,2]])");
}

TEST_F(JanelaTeste, TemaChegaAoPrefersColorScheme) {
  const Mensagem* pronto = esperar("pronto");
  ASSERT_NE(pronto, nullptr);
  // Precondition for the table below: its last step expects light, which holds only if the
  // display's own setting is light.
  ASSERT_NE(pronto->args.find(R"("escuro":false)"), std::string::npos) << "the test display starts light";

  struct Passo {
    Tema tema;
    const char* esperado;
  };
  const Passo passos[] = {
      {Tema::escuro, R"({"escuro":true})"},
      {Tema::claro, R"({"escuro":false})"},
      {Tema::escuro, R"({"escuro":true})"},
      {Tema::sistema, R"({"escuro":false})"},  // back to the system's (light) setting
  };
  // The page posts 'tema' only on a change, so each step must flip the scheme. The table
  // alternates dark and light for that reason.
  for (const auto& p : passos) {
    const std::size_t antes = mensagens_.size();
    ASSERT_TRUE(janela_->definir_tema(p.tema).ok());
    const Mensagem* m = esperar("tema", antes);
    ASSERT_NE(m, nullptr) << p.esperado;
    EXPECT_EQ(m->args, p.esperado);
  }
  gboolean escuro = TRUE;
  // After going back to Tema::sistema, GTK's prefer-dark setting must be false again, so the
  // earlier dark steps left nothing set.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &escuro, nullptr);
  EXPECT_FALSE(escuro);
}

TEST_F(JanelaTeste, OperacoesDeOutraThreadPassamPelaThreadDaJanela) {
  ASSERT_NE(esperar("pronto"), nullptr);
  bool pronto = false;
  Resultado<Tamanho> tamanho = Falha{"ainda não"};
  // Both calls are made from another thread while the test thread keeps pumping the main loop. A
  // call that posts work to the window thread and waits for it can then finish.
  std::thread t([&] {
    tamanho = janela_->tamanho_interno();
    janela_->definir_zoom_pagina(1.25);
    pronto = true;
  });
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!pronto && std::chrono::steady_clock::now() < limite) g_main_context_iteration(nullptr, FALSE);
  t.join();
  ASSERT_TRUE(tamanho.ok());
  // The inner size is expected to be at least 960 by 600.
  EXPECT_GE(tamanho.valor().largura, 960);
  EXPECT_GE(tamanho.valor().altura, 600);
  // escala is read on the test thread itself, and the test display is expected at scale 1.0.
  EXPECT_EQ(janela_->escala(), 1.0);
}

TEST_F(JanelaTeste, EstadoDaJanelaVaiProArquivo) {
  ASSERT_NE(esperar("pronto"), nullptr);
  // The file is read right after this call, so salvar_estado must have written it by the time it
  // returns.
  janela_->salvar_estado();
  const std::string arq = caminho_estado_janela();
  gchar* texto = nullptr;
  ASSERT_TRUE(g_file_get_contents(arq.c_str(), &texto, nullptr, nullptr)) << arq;
  const std::string t = texto;
  g_free(texto);
  EXPECT_NE(t.find("\"largura\""), std::string::npos) << t;
  // Matches the file's exact spacing after the colon, so a change in its formatting breaks this
  // check.
  EXPECT_NE(t.find("\"maximizada\": false"), std::string::npos) << t;
}

}  // namespace
}  // namespace kora
