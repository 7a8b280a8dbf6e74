// Shared base for the emulator's HTTP tests: a running emulator on free loopback ports,
// a client for the API and one for the control port, and a session token.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "emulador.hpp"

namespace emu_teste {

class BaseEmulador : public ::testing::Test {
 protected:
  using json = nlohmann::json;

  // `atraso_bot_ms`: delay of bot and power actions (unset keeps the emulator's own);
  // `conta`: whose session `token_` holds (empty: the control port's default account).
  explicit BaseEmulador(std::optional<int> atraso_bot_ms = std::nullopt, std::string conta = {})
      : atraso_bot_ms_(atraso_bot_ms), conta_(std::move(conta)) {}

  void SetUp() override {
    emu::Opcoes o;
    if (atraso_bot_ms_) o.atraso_bot_ms = *atraso_bot_ms_;
    em_ = std::make_unique<emu::Emulador>(o);
    em_->iniciar();
    api_ = std::make_unique<httplib::Client>("127.0.0.1", em_->porta());
    ctl_ = std::make_unique<httplib::Client>("127.0.0.1", em_->porta_controle());
    token_ = controle("/controle/token", conta_.empty() ? json::object() : json{{"conta", conta_}})["token"];
  }
  void TearDown() override { em_->parar(); }

  // POSTs to the control port and expects a 200 JSON answer.
  json controle(const std::string& caminho, const json& corpo) {
    auto r = ctl_->Post(caminho, corpo.dump(), "application/json");
    EXPECT_TRUE(r);
    if (!r) return nullptr;
    EXPECT_EQ(r->status, 200) << r->body;
    return json::parse(r->body);
  }

  struct Resposta {
    int status = 0;
    json corpo;  // null when the answer is not JSON (which also fails the test)
    std::string bruto;
  };
  // An API call as the signed-in client: bearer `token` (empty: `token_`), JSON body unless null.
  Resposta pedir(const std::string& metodo, const std::string& caminho, const json& corpo = nullptr,
                 httplib::Headers extra = {}, const std::string& token = "") {
    extra.emplace("Authorization", "Bearer " + (token.empty() ? token_ : token));
    const std::string texto = corpo.is_null() ? "" : corpo.dump();
    httplib::Result r{nullptr, httplib::Error::Unknown};
    if (metodo == "GET")
      r = api_->Get(caminho, extra);
    else if (metodo == "POST")
      r = api_->Post(caminho, extra, texto, "application/json");
    else if (metodo == "PUT")
      r = api_->Put(caminho, extra, texto, "application/json");
    else if (metodo == "PATCH")
      r = api_->Patch(caminho, extra, texto, "application/json");
    else if (metodo == "DELETE")
      r = api_->Delete(caminho, extra, texto, "application/json");
    EXPECT_TRUE(r) << metodo << " " << caminho;
    if (!r) return {};
    auto corpo_resposta = json::parse(r->body, nullptr, false);
    if (corpo_resposta.is_discarded()) {
      ADD_FAILURE() << metodo << " " << caminho << " → " << r->status << " " << r->body;
      corpo_resposta = nullptr;
    }
    return {r->status, corpo_resposta, r->body};
  }

  std::unique_ptr<emu::Emulador> em_;
  std::unique_ptr<httplib::Client> api_;
  std::unique_ptr<httplib::Client> ctl_;
  std::string token_;

 private:
  std::optional<int> atraso_bot_ms_;
  std::string conta_;
};

}  // namespace emu_teste
