// Behaviour of the service emulator through real loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "cripto.hpp"
#include "emulador.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

// RFC 7636 Appendix B.
const char* const kVerificador = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// The base64url SHA-256 of kVerificador, checked by the first test below.
const char* const kDesafio = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

class Emulador : public emu_teste::BaseEmulador {
 protected:
  Emulador() : BaseEmulador(50) {}

  // Polls the queue until the command leaves "pendente" or the attempts run out.
  json esperar_comando(const std::string& fila, const std::string& id, int tentativas = 100) {
    // Stays null if the id never appears among the first 25 queue entries.
    json achado;
    for (int i = 0; i < tentativas; ++i) {
      auto r = pedir("GET", fila + "?limit=25");
      for (const auto& c : r.corpo["data"])
        if (c["id"] == id) achado = c;
      // Returns as soon as the command leaves "pendente". Otherwise it sleeps 30 ms, so the
      // default 100 attempts wait about 3 s before returning the last state seen, which may still
      // be "pendente" or null.
      if (!achado.is_null() && achado["status"] != "pendente") return achado;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return achado;
  }

  // Posts the confirm form for port 45123 and expects a 302 to the loopback "retorno" URL. It
  // returns whatever follows "codigo=", which is a one-time login code.
  std::string codigo_de_login(const std::string& desafio) {
    httplib::Params form = {{"app_porta", "45123"}, {"app_desafio", desafio}};
    auto r = api_->Post("/auth/discord/confirmar", form);
    EXPECT_TRUE(r);
    EXPECT_EQ(r->status, 302);
    const auto destino = r->get_header_value("Location");
    const std::string prefixo = "http://127.0.0.1:45123/retorno?codigo=";
    EXPECT_EQ(destino.rfind(prefixo, 0), 0u) << destino;
    return destino.substr(prefixo.size());
  }
};

TEST_F(Emulador, DesafioDoVetorDaRfc7636) {
  emu::iniciar_cripto();
  EXPECT_EQ(emu::base64url(emu::sha256(kVerificador)), kDesafio);
}

// Login page, then a code exchange that succeeds once. A second exchange of the same code is
// refused, and a wrong verifier also consumes the code.
TEST_F(Emulador, LoginComPkceTrocaOCodigoUmaVezSo) {
  auto pagina = api_->Get(std::string("/auth/discord/login?app_porta=45123&app_desafio=") + kDesafio);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(pagina->status, 200);
  EXPECT_NE(pagina->body.find("Continuar como dono_demo"), std::string::npos);
  EXPECT_NE(pagina->body.find("http://127.0.0.1:45123/retorno?erro=cancelado"), std::string::npos);

  const auto codigo = codigo_de_login(kDesafio);
  auto troca = api_->Post("/auth/app/trocar", json{{"codigo", codigo}, {"verificador", kVerificador}}.dump(),
                          "application/json");
  ASSERT_TRUE(troca);
  ASSERT_EQ(troca->status, 200) << troca->body;
  const auto dados = json::parse(troca->body)["data"];
  EXPECT_EQ(dados["user"]["username"], "dono_demo");
  // The exchanged token authenticates /auth/me as conta-1, a non-admin.
  auto eu = pedir("GET", "/auth/me", nullptr, {}, dados["token"]);
  EXPECT_EQ(eu.status, 200);
  EXPECT_EQ(eu.corpo["data"]["id"], "conta-1");
  EXPECT_EQ(eu.corpo["data"]["is_admin"], false);

  auto de_novo = api_->Post("/auth/app/trocar", json{{"codigo", codigo}, {"verificador", kVerificador}}.dump(),
                            "application/json");
  EXPECT_EQ(de_novo->status, 400);
  EXPECT_EQ(json::parse(de_novo->body)["error"]["code"], "CODIGO_INVALIDO");

  // A wrong verifier is refused and spends the code.
  const auto outro = codigo_de_login(kDesafio);
  // Differs from kVerificador only in its last character.
  const std::string errado = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXX";
  auto recusada =
      api_->Post("/auth/app/trocar", json{{"codigo", outro}, {"verificador", errado}}.dump(), "application/json");
  EXPECT_EQ(recusada->status, 400);
  EXPECT_EQ(json::parse(recusada->body)["error"]["code"], "VERIFICADOR_INVALIDO");
  // The correct verifier is now refused too, because the failed attempt already spent this code.
  auto depois =
      api_->Post("/auth/app/trocar", json{{"codigo", outro}, {"verificador", kVerificador}}.dump(), "application/json");
  EXPECT_EQ(depois->status, 400);
}

// Ports 80 and 70000 are refused while 45123 passes, and the provider segment is case-sensitive.
// The last case keeps kDesafio's 43-character length: 42 characters plus "%3C", which decodes to
// '<', outside the base64url alphabet.
TEST_F(Emulador, PaginaDeLoginValidaPortaEDesafio) {
  const std::string bom = kDesafio;
  const struct {
    std::string consulta;
    int status;
  } casos[] = {
      {"/auth/discord/login?app_porta=45123&app_desafio=" + bom, 200},
      {"/auth/google/login?app_porta=45123&app_desafio=" + bom, 200},
      {"/auth/Discord/login?app_porta=45123&app_desafio=" + bom, 404},
      {"/auth/discord/login?app_porta=80&app_desafio=" + bom, 400},
      {"/auth/discord/login?app_porta=70000&app_desafio=" + bom, 400},
      {"/auth/discord/login?app_porta=45123&app_desafio=curto", 400},
      {"/auth/discord/login?app_porta=45123&app_desafio=" + bom.substr(0, 42) + "%3C", 400},
  };
  for (const auto& c : casos) {
    auto r = api_->Get(c.consulta);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.consulta;
  }
}

// With auto-login on, the page is skipped and the reply is an immediate 302 carrying a code to the
// requested port.
TEST_F(Emulador, LoginAutomaticoRedirecionaNaHora) {
  controle("/controle/login-automatico", {{"ativo", true}});
  auto r = api_->Get(std::string("/auth/google/login?app_porta=50000&app_desafio=") + kDesafio);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 302);
  EXPECT_EQ(r->get_header_value("Location").rfind("http://127.0.0.1:50000/retorno?codigo=", 0), 0u);
}

TEST_F(Emulador, StepUpPedeCodigoEAceitaOTokenUmaVez) {
  const std::string rota = "/dashboard/assinaturas/sub-robux/teste-protegido";
  // Without a step-up token the protected route answers 428, naming the subscription and purpose
  // the client must request a code for.
  auto primeira = pedir("POST", rota, json::object());
  ASSERT_EQ(primeira.status, 428);
  const auto erro = primeira.corpo["error"];
  EXPECT_EQ(erro["code"], "STEP_UP_NECESSARIO");
  EXPECT_EQ(erro["message"], "Confirme com o código enviado pro seu e-mail.");
  EXPECT_EQ(erro["subscriptionId"], "sub-robux");
  EXPECT_EQ(erro["purpose"], "teste:protegido");

  auto pedido =
      pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", "sub-robux"}, {"purpose", "teste:protegido"}});
  ASSERT_EQ(pedido.status, 200) << pedido.bruto;
  EXPECT_EQ(pedido.corpo["data"]["dispensado"], false);
  EXPECT_EQ(pedido.corpo["data"]["emailMascarado"], "d***@demo.koradudi.com.br");
  const auto desafio = pedido.corpo["data"]["challengeId"].get<std::string>();

  // The control server exposes the last code sent, so the test can read it without an e-mail.
  auto ultimo = ctl_->Get("/controle/step-up/ultimo-codigo");
  const auto codigo = json::parse(ultimo->body)["codigo"].get<std::string>();
  ASSERT_EQ(codigo.size(), 6u);
  // Picks a six-digit code guaranteed to differ from the real one.
  const std::string errado = codigo == "000000" ? "111111" : "000000";
  auto falha = pedir("POST", "/auth/step-up/confirmar", {{"challengeId", desafio}, {"codigo", errado}});
  EXPECT_EQ(falha.status, 400);
  EXPECT_EQ(falha.corpo["error"]["code"], "STEP_UP_CODIGO_ERRADO");

  auto conf = pedir("POST", "/auth/step-up/confirmar", {{"challengeId", desafio}, {"codigo", codigo}});
  ASSERT_EQ(conf.status, 200) << conf.bruto;
  const auto token = conf.corpo["data"]["token"].get<std::string>();
  // The token passes once; the identical second call gets 428 again, so tokens are single-use.
  EXPECT_EQ(pedir("POST", rota, json::object(), {{"X-Step-Up-Token", token}}).status, 200);
  EXPECT_EQ(pedir("POST", rota, json::object(), {{"X-Step-Up-Token", token}}).status, 428);
  // The code itself is spent too.
  EXPECT_EQ(pedir("POST", "/auth/step-up/confirmar", {{"challengeId", desafio}, {"codigo", codigo}}).status, 400);
}

// The requested contextHash is the SHA-256 hex of "reembolso:1044". A token bound to it is refused
// for order 1045 and accepted for 1044.
TEST_F(Emulador, StepUpDoReembolsoValeSoPraAquelePedido) {
  const std::string fila = "/dashboard/sub-robux/kd/comandos";
  auto sem = pedir("POST", fila, {{"acao", "reembolsar_pedido"}, {"numero", "1044"}});
  ASSERT_EQ(sem.status, 428);
  EXPECT_EQ(sem.corpo["error"]["purpose"], "pedido:reembolsar");

  // Each call opens a fresh challenge and confirms it with the latest code. The second request
  // therefore doesn't reuse the token already spent by the first.
  auto token_para = [&](const std::string& contexto) {
    auto p = pedir("POST", "/auth/step-up/solicitar",
                   {{"subscriptionId", "sub-robux"},
                    {"purpose", "pedido:reembolsar"},
                    {"contextHash", emu::sha256_hex(contexto)}});
    auto codigo = json::parse(ctl_->Get("/controle/step-up/ultimo-codigo")->body)["codigo"];
    auto c =
        pedir("POST", "/auth/step-up/confirmar", {{"challengeId", p.corpo["data"]["challengeId"]}, {"codigo", codigo}});
    return c.corpo["data"]["token"].get<std::string>();
  };
  auto outro = pedir("POST", fila, {{"acao", "reembolsar_pedido"}, {"numero", "1045"}},
                     {{"X-Step-Up-Token", token_para("reembolso:1044")}});
  EXPECT_EQ(outro.status, 428);

  auto certo = pedir("POST", fila, {{"acao", "reembolsar_pedido"}, {"numero", "1044"}},
                     {{"X-Step-Up-Token", token_para("reembolso:1044")}});
  ASSERT_EQ(certo.status, 200) << certo.bruto;
  // The accepted refund is only queued; the order status is checked after the command reports
  // "executado".
  auto feito = esperar_comando(fila, certo.corpo["data"]["id"]);
  EXPECT_EQ(feito["status"], "executado");
  auto pedidos = pedir("GET", "/dashboard/sub-robux/kd/pedidos?tipo=robux");
  for (const auto& p : pedidos.corpo["data"])
    if (p["numero"] == "1044") {
      EXPECT_EQ(p["status"], "reembolsado");
    }
}

TEST_F(Emulador, StepUpDispensadoAceitaCabecalhoVazio) {
  // With step-up waived, the request reports "dispensado" and an empty header passes. It still
  // passes only once before 428 returns.
  controle("/controle/step-up", {{"dispensar", true}});
  const std::string rota = "/dashboard/assinaturas/sub-robux/teste-protegido";
  auto p = pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", "sub-robux"}, {"purpose", "teste:protegido"}});
  EXPECT_EQ(p.corpo["data"]["dispensado"], true);
  EXPECT_EQ(pedir("POST", rota, json::object(), {{"X-Step-Up-Token", ""}}).status, 200);
  EXPECT_EQ(pedir("POST", rota, json::object(), {{"X-Step-Up-Token", ""}}).status, 428);
}

// Optimistic locking on four endpoints whose version field and method differ. The cycle is: read
// v, save with v to get v+1, resend v for 409, then send non-integer versions for 400. A final
// read must still show v+1.
TEST_F(Emulador, VersaoAntigaDa409EVersaoTortaDa400) {
  const struct {
    std::string caminho;
    std::string metodo;
    std::string campo;
    json mudanca;
  } casos[] = {
      {"/dashboard/assinaturas/sub-robux/runtime-settings", "PATCH", "config_version", {{"timezone_name", "UTC"}}},
      {"/dashboard/sub-robux/kd/settings", "PATCH", "version", {{"precoPorMil", 40}}},
      {"/dashboard/sub-vendas/kora-store/config", "PUT", "version", {{"repostagem_ativo", true}}},
      {"/dashboard/sub-robux/kd/termos", "PUT", "version", {{"ativo", true}}},
  };
  for (const auto& c : casos) {
    auto lido = pedir("GET", c.caminho);
    ASSERT_EQ(lido.status, 200) << c.caminho;
    const auto versao = lido.corpo["data"][c.campo].get<int>();
    auto corpo = c.mudanca;
    corpo[c.campo] = versao;
    auto salvo = pedir(c.metodo, c.caminho, corpo);
    ASSERT_EQ(salvo.status, 200) << c.caminho << salvo.bruto;
    EXPECT_EQ(salvo.corpo["data"][c.campo], versao + 1);
    auto velho = pedir(c.metodo, c.caminho, corpo);
    EXPECT_EQ(velho.status, 409) << c.caminho;
    EXPECT_EQ(velho.corpo["error"]["code"], "VERSAO_DESATUALIZADA");
    // A version that is not an integer is a malformed request, not a stale one.
    for (const json& torta : {json(std::to_string(versao + 1)), json(nullptr), json(versao + 1.5)}) {
      // The string form holds v+1, the current version. A 400 here shows it isn't coerced into a
      // matching number, and the final read confirms none of these writes landed.
      corpo[c.campo] = torta;
      auto mal = pedir(c.metodo, c.caminho, corpo);
      EXPECT_EQ(mal.status, 400) << c.caminho << " " << torta.dump();
      EXPECT_EQ(mal.corpo["error"]["code"], "VERSAO_INVALIDA") << c.caminho;
    }
    EXPECT_EQ(pedir("GET", c.caminho).corpo["data"][c.campo], versao + 1) << c.caminho;
  }
}

TEST_F(Emulador, FilaDeComandosSegueOModoDoBot) {
  const std::string fila = "/dashboard/sub-vendas/kora-store/comandos";
  // Each enqueue must come back "pendente" at first; the bot mode set through control decides the
  // later state.
  auto enviar = [&] {
    auto r = pedir("POST", fila, {{"acao", "bloquear_cliente"}, {"clienteId", "320000000000000101"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.corpo["data"]["status"], "pendente");
    return r.corpo["data"]["id"].get<std::string>();
  };
  EXPECT_EQ(esperar_comando(fila, enviar())["status"], "executado");

  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "recusando"}});
  auto recusado = esperar_comando(fila, enviar());
  EXPECT_EQ(recusado["status"], "falhou");
  EXPECT_EQ(recusado["erro"], "O bot recusou a ação.");

  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "offline"}});
  const auto parado = enviar();
  // Offline, the command stays pending through 10 polls (about 300 ms). Switching back to online
  // lets the same held command execute.
  EXPECT_EQ(esperar_comando(fila, parado, 10)["status"], "pendente");
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "online"}});
  EXPECT_EQ(esperar_comando(fila, parado)["status"], "executado");

  EXPECT_EQ(pedir("POST", fila, json::object()).status, 400);
}

TEST_F(Emulador, PedidosRuinsRecebemEnvelope) {
  // Truncated JSON gets a JSON_INVALIDO envelope instead of a bare error.
  auto malformado = api_->Post("/dashboard/sub-robux/kd/comandos", {{"Authorization", "Bearer " + token_}},
                               "{\"acao\":", "application/json");
  ASSERT_TRUE(malformado);
  EXPECT_EQ(malformado->status, 400);
  EXPECT_EQ(json::parse(malformado->body)["error"]["code"], "JSON_INVALIDO");

  // 2 MiB exceeds the 1 MiB cap that applies outside the image upload.
  const std::string enorme(2 * 1024 * 1024, 'x');
  auto grande = api_->Post("/dashboard/sub-robux/kd/comandos", {{"Authorization", "Bearer " + token_}}, enorme,
                           "application/json");
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->status, 413);

  auto nada = pedir("GET", "/dashboard/nao/existe/mesmo");
  EXPECT_EQ(nada.status, 404);
  EXPECT_TRUE(nada.corpo["error"].is_object());

  auto sem_token = api_->Get("/dashboard/assinaturas");
  EXPECT_EQ(sem_token->status, 401);
  EXPECT_EQ(json::parse(sem_token->body)["error"]["message"], "Sua sessão expirou. Entre de novo.");
  EXPECT_EQ(pedir("GET", "/auth/me", nullptr, {}, "token-que-nao-existe").status, 401);
}

TEST_F(Emulador, ContaSoVeSeusBotsEMembroNaoDesliga) {
  auto lista = pedir("GET", "/dashboard/assinaturas");
  bool viu_equipe = false;
  for (const auto& a : lista.corpo["data"])
    if (a["assinatura"]["id"] == "sub-equipe") {
      viu_equipe = true;
      EXPECT_EQ(a["is_owner"], false);
    }
  EXPECT_TRUE(viu_equipe);
  EXPECT_EQ(pedir("POST", "/dashboard/assinaturas/sub-equipe/servidor/parar").status, 403);

  // A token for conta-2 sees conta-1's stores as not found (404), not as forbidden.
  const auto outra = controle("/controle/token", {{"conta", "conta-2"}})["token"].get<std::string>();
  EXPECT_EQ(pedir("GET", "/dashboard/sub-robux/kd/pedidos?tipo=robux", nullptr, {}, outra).status, 404);
  EXPECT_EQ(pedir("GET", "/dashboard/assinaturas/sub-robux/runtime-settings", nullptr, {}, outra).status, 404);
}

// The same Idempotency-Key returns the same order id; a new key creates a new order, left pending
// at checkout.
TEST_F(Emulador, CompraRepetidaComAMesmaChaveDaOMesmoPedido) {
  const std::string rota = "/dashboard/assinaturas/sub-robux/renovar";
  auto a = pedir("POST", rota, {{"meses", 3}}, {{"Idempotency-Key", "chave-1"}});
  auto b = pedir("POST", rota, {{"meses", 3}}, {{"Idempotency-Key", "chave-1"}});
  auto c = pedir("POST", rota, {{"meses", 3}}, {{"Idempotency-Key", "chave-2"}});
  ASSERT_EQ(a.status, 200) << a.bruto;
  EXPECT_EQ(a.corpo["data"]["order_id"], b.corpo["data"]["order_id"]);
  EXPECT_NE(a.corpo["data"]["order_id"], c.corpo["data"]["order_id"]);
  EXPECT_EQ(pedir("GET", "/checkout/" + a.corpo["data"]["order_id"].get<std::string>()).corpo["data"]["status"],
            "pendente");
}

TEST_F(Emulador, StreamChegaEmPedacos) {
  httplib::Request req;
  req.method = "POST";
  req.path = "/dashboard/assinaturas/sub-robux/ia/chat/stream";
  req.headers = {{"Authorization", "Bearer " + token_}, {"Accept", "text/event-stream"}};
  req.body = json{{"mensagens", {{{"papel", "dono"}, {"texto", "Quanto vendi hoje?"}}}}, {"requestId", "r1"}}.dump();
  req.set_header("Content-Type", "application/json");
  std::vector<std::string> pedacos;
  // Collects each chunk as it arrives, so the test can tell the answer was streamed in pieces and
  // not sent in one block.
  req.content_receiver = [&](const char* dados, size_t n, uint64_t, uint64_t) {
    pedacos.emplace_back(dados, n);
    return true;
  };
  httplib::Response res;
  httplib::Error erro;
  ASSERT_TRUE(api_->send(req, res, erro));
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.get_header_value("Content-Type").rfind("text/event-stream", 0), 0u);
  ASSERT_GE(pedacos.size(), 2u);
  // The first chunk carries a progress step but not the answer, so progress is sent before the
  // final event.
  EXPECT_NE(pedacos.front().find("\"etapa\""), std::string::npos);
  EXPECT_EQ(pedacos.front().find("\"resposta\""), std::string::npos);
  std::string tudo;
  for (const auto& p : pedacos) tudo += p;
  // The last "data: " marks the final event; its JSON starts 6 characters later and must be the
  // answer naming sub-robux.
  const auto final = tudo.rfind("data: ");
  const auto ultimo = json::parse(tudo.substr(final + 6));
  EXPECT_EQ(ultimo["tipo"], "resposta");
  EXPECT_EQ(ultimo["lojas_usadas"][0]["id"], "sub-robux");
}

TEST_F(Emulador, RespostaForcadaERegistroSemSegredos) {
  // The forced 503 applies to one request only; the next read of the same path is back to 200.
  controle("/controle/forcar", {{"caminho", "/dashboard/assinaturas"}, {"status", 503}, {"bruto", "fora"}});
  auto forcada = api_->Get("/dashboard/assinaturas", {{"Authorization", "Bearer " + token_}});
  ASSERT_TRUE(forcada);
  EXPECT_EQ(forcada->status, 503);
  EXPECT_EQ(forcada->body, "fora");
  EXPECT_EQ(pedir("GET", "/dashboard/assinaturas").status, 200);

  pedir("POST", "/dashboard/assinaturas/sub-robux/renovar", {{"meses", 1}}, {{"Idempotency-Key", "k-9"}});
  const auto log = ctl_->Get("/controle/requisicoes")->body;
  // The raw token must not appear in the log. Authorization is recorded as an account label, while
  // other headers and the body are kept as sent.
  EXPECT_EQ(log.find(token_), std::string::npos);
  const auto registros = json::parse(log);
  const auto& ultimo = registros.back();
  EXPECT_EQ(ultimo["cabecalhos"]["Authorization"], "Bearer <token:conta-1>");
  EXPECT_EQ(ultimo["cabecalhos"]["Idempotency-Key"], "k-9");
  EXPECT_EQ(ultimo["corpo"]["meses"], 1);
}

TEST_F(Emulador, ManifestoEPacoteSemTamanho) {
  // The manifest is 404 until control sets one.
  EXPECT_EQ(api_->Get("/app-pc/latest.json")->status, 404);
  controle("/controle/manifesto", {{"version", "0.9.0"}, {"platforms", json::object()}});
  EXPECT_EQ(json::parse(api_->Get("/app-pc/latest.json")->body)["version"], "0.9.0");

  const std::string bytes(300 * 1024, 'k');
  ASSERT_EQ(ctl_->Put("/controle/pacotes/app.bin", bytes, "application/octet-stream")->status, 200);
  auto com = api_->Get("/app-pc/pacotes/app.bin");
  EXPECT_EQ(com->body, bytes);
  EXPECT_EQ(com->get_header_value("Content-Length"), std::to_string(bytes.size()));
  // With the size switched off, the same bytes arrive without a Content-Length header.
  controle("/controle/pacotes/sem-tamanho", {{"ativo", true}});
  auto sem = api_->Get("/app-pc/pacotes/app.bin");
  EXPECT_EQ(sem->body, bytes);
  EXPECT_FALSE(sem->has_header("Content-Length"));
  // An encoded "../" in the package name is answered 404.
  EXPECT_EQ(api_->Get("/app-pc/pacotes/..%2Fsegredo")->status, 404);
}

// The real binary: first line, then a clean stop on SIGTERM.
TEST(EmuladorBinario, PrimeiraLinhaEParadaLimpa) {
  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child's stdout becomes the pipe's write end, so its first printed line reaches the
    // parent.
    dup2(canal[1], 1);
    close(canal[0]);
    const std::string bin = std::string(KORA_BIN_DIR) + "/kora-emulator";
    // Port 0 makes the binary pick a free port, which it reports in its first line.
    execl(bin.c_str(), bin.c_str(), "--memoria", "--porta", "0", static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit skips the child's inherited atexit handlers and stdio
    // buffers.
    _exit(127);
  }
  // The parent drops its write end so that a dead child gives EOF instead of a hang in fgets.
  close(canal[1]);
  FILE* saida = fdopen(canal[0], "r");
  char linha[256] = {};
  ASSERT_NE(fgets(linha, sizeof linha, saida), nullptr);
  const auto primeira = json::parse(linha);
  const int porta = primeira["porta"];
  EXPECT_GT(porta, 0);
  EXPECT_GT(primeira["porta_controle"].get<int>(), 0);
  httplib::Client cli("127.0.0.1", porta);
  auto r = cli.Get("/catalogo/features");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // After SIGTERM the child is reaped; it must have exited normally with status 0, not been killed
  // by the signal.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  fclose(saida);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
