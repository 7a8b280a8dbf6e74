// Desktop conveniences through the real executable and the real desktop: a
// notification reaches the notification daemon cut to 80/240 characters, and a
// site page opens in the default browser (a registered test script).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "processo_teste.hpp"

namespace kora {
namespace {

namespace fs = std::filesystem;

const std::string kBinario = std::string(KORA_BIN_DIR) + "/kora-dudi";

// codigo stays -1 when the program could not be started or did not exit normally.
struct Saida {
  int codigo = -1;
  std::string texto;
};

// Runs a program to the end with extra environment variables; stdout captured.
Saida rodar(std::vector<std::string> args, const std::vector<std::string>& env_extra = {}) {
  int leitura = -1;
  // lancar gives back the child's pid and, through leitura, the read end of its stdout.
  const pid_t pid = teste::lancar(std::move(args), env_extra, &leitura);
  Saida s;
  if (pid > 0) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(leitura, buf, sizeof buf)) > 0) s.texto.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    // A death by signal leaves codigo at -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) s.codigo = WEXITSTATUS(status);
  }
  // The pipe is closed even when the launch failed after opening it.
  if (leitura >= 0) ::close(leitura);
  return s;
}

// The test needs a session bus, an owner of org.freedesktop.Notifications, and a dunstctl that
// runs, since the history is read through dunstctl.
bool tem_daemon_de_notificacoes() {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  auto r =
      rodar({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
             "--method", "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.Notifications"});
  // NameHasOwner prints a boolean tuple, so "true" in the output means the daemon is present.
  return r.codigo == 0 && r.texto.find("true") != std::string::npos && rodar({"dunstctl", "is-paused"}).codigo == 0;
}

TEST(Desktop, NotificacaoCortadaEmCaracteres) {
  if (!tem_daemon_de_notificacoes()) GTEST_SKIP() << "no notification daemon on the session bus";
  // The pid marker makes the title unique among notifications from other runs in the daemon's
  // history.
  const std::string marca = "t" + std::to_string(::getpid()) + "-";
  std::string titulo = marca, corpo;
  while (titulo.size() < 40) titulo += "x";
  // Pad with two-byte characters so a byte-based cut would differ.
  std::string titulo_esperado = titulo;
  // Adds 60 "ç" after the 40 ASCII characters, for 100 characters in all. The expected title keeps
  // 40 of them, so it is 80 characters but 120 bytes. A cut at 80 bytes would keep only 20 "ç".
  for (std::size_t n = titulo.size(); n < 100; ++n) {
    titulo += "ç";
    if (n < 80) titulo_esperado += "ç";
  }
  std::string corpo_esperado;
  // The body is 300 "é". The expected text keeps 240 characters, which is 480 bytes.
  for (int i = 0; i < 300; ++i) {
    corpo += "é";
    if (i < 240) corpo_esperado += "é";
  }
  const std::string args = R"({"titulo":")" + titulo + R"(","corpo":")" + corpo + R"("})";
  auto r = rodar({kBinario, "--invocar", "notificar", args});
  EXPECT_EQ(r.texto, "{\"ok\":null}\n");
  ASSERT_EQ(r.codigo, 0);

  // Closing every notification moves it into the history that is read next.
  rodar({"dunstctl", "close-all"});
  const std::string historico = rodar({"dunstctl", "history"}).texto;
  EXPECT_NE(historico.find("\"" + titulo_esperado + "\""), std::string::npos) << historico;
  // Nothing beyond the 80th character may reach the daemon.
  EXPECT_EQ(historico.find(titulo_esperado + "ç"), std::string::npos);
  EXPECT_NE(historico.find("\"" + corpo_esperado + "\""), std::string::npos);
}

// Fake desktop: XDG data and config point at a temporary directory whose .desktop entry and
// mimeapps.list make the script the default http/https handler. The script appends each URL it
// gets to abertos.txt.
TEST(Desktop, AbrirNoNavegadorUsaONavegadorPadrao) {
  const fs::path tmp = fs::temp_directory_path() / ("kora-navegador-" + std::to_string(::getpid()));
  fs::create_directories(tmp / "data/applications");
  fs::create_directories(tmp / "config");
  const fs::path registro = tmp / "abertos.txt";
  const fs::path script = tmp / "navegador.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << registro.string() << "'\n";
  ::chmod(script.c_str(), 0755);
  std::ofstream(tmp / "data/applications/kora-navegador-teste.desktop")
      << "[Desktop Entry]\nType=Application\nName=Navegador de teste\nExec=" << script.string()
      << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n";
  std::ofstream(tmp / "config/mimeapps.list") << "[Default Applications]\n"
                                                 "x-scheme-handler/http=kora-navegador-teste.desktop\n"
                                                 "x-scheme-handler/https=kora-navegador-teste.desktop\n";
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (tmp / "data").string(),
                                        "XDG_CONFIG_HOME=" + (tmp / "config").string(),
                                        "KORA_SITE_ORIGIN=http://127.0.0.1:9"};

  // A path whose query embeds another URL is refused on stdout, with exit code 1.
  auto recusado = rodar({kBinario, "--invocar", "abrir_no_navegador", R"({"caminho":"/a?b=https://x"})"}, env);
  EXPECT_EQ(recusado.texto, "{\"falha\":\"caminho inválido\"}\n");
  EXPECT_EQ(recusado.codigo, 1);

  auto r = rodar({kBinario, "--invocar", "abrir_no_navegador", R"({"caminho":"/termos?aba=1"})"}, env);
  EXPECT_EQ(r.texto, "{\"ok\":null}\n");
  ASSERT_EQ(r.codigo, 0);
  // The browser is started, not awaited: give the script a moment to write.
  std::string abertos;
  // Polls up to 300 × 100 ms = 30 s for the script to write the file.
  for (int i = 0; i < 300 && abertos.empty(); ++i) {
    std::ifstream in(registro);
    abertos.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (abertos.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The path and query are appended unchanged to KORA_SITE_ORIGIN.
  EXPECT_EQ(abertos, "http://127.0.0.1:9/termos?aba=1\n");
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace kora
