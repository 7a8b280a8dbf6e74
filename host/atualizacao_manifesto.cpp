// Reading the update manifest and comparing versions.
#include <charconv>

#include "atualizacao.hpp"
#include "http.hpp"

namespace kora {
namespace {

bool ler_numero(std::string_view parte, std::uint64_t& saida) {
  if (parte.empty() || (parte.size() > 1 && parte.front() == '0')) return false;
  for (const char c : parte) {
    if (c < '0' || c > '9') return false;
  }
  const auto [fim, erro] = std::from_chars(parte.data(), parte.data() + parte.size(), saida);
  return erro == std::errc() && fim == parte.data() + parte.size();
}

}  // namespace

Resultado<Versao> ler_versao(std::string_view texto) {
  Versao v;
  std::uint64_t* partes[] = {&v.maior, &v.menor, &v.correcao};
  std::string_view resto = texto;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto ponto = resto.find('.');
    const bool ultima = i == 2;
    if (ultima != (ponto == std::string_view::npos) || !ler_numero(resto.substr(0, ponto), *partes[i])) {
      return Falha{"Invalid version `" + std::string(texto) + "`: expected MAJOR.MINOR.PATCH"};
    }
    if (!ultima) resto.remove_prefix(ponto + 1);
  }
  return v;
}

Resultado<std::optional<OfertaAtualizacao>> ler_manifesto(std::string_view corpo, std::string_view versao_atual) {
  const auto manifesto = nlohmann::json::parse(corpo, nullptr, false);
  const auto invalido = [](std::string_view motivo) {
    return Falha{"Failed to deserialize the update manifest: " + std::string(motivo)};
  };
  if (manifesto.is_discarded()) return invalido("the response is not JSON");
  if (!manifesto.is_object()) return invalido("expected a JSON object");

  const auto versao = manifesto.find("version");
  if (versao == manifesto.end() || !versao->is_string()) return invalido("missing field `version`");
  const auto oferecida = ler_versao(versao->get_ref<const std::string&>());
  if (!oferecida) return Falha{oferecida.falha()};

  std::optional<std::string> notas;
  if (const auto n = manifesto.find("notes"); n != manifesto.end() && !n->is_null()) {
    if (!n->is_string()) return invalido("field `notes` is not a string");
    notas = n->get<std::string>();
  }
  if (const auto d = manifesto.find("pub_date"); d != manifesto.end() && !d->is_null() && !d->is_string()) {
    return invalido("field `pub_date` is not a string");
  }

  const auto plataformas = manifesto.find("platforms");
  if (plataformas == manifesto.end() || !plataformas->is_object()) return invalido("missing field `platforms`");
  const auto entrada = plataformas->find(std::string(kPlataformaAtualizacao));
  if (entrada == plataformas->end()) {
    return Falha{"the platform `" + std::string(kPlataformaAtualizacao) +
                 "` was not found on the response `platforms` object"};
  }
  if (!entrada->is_object()) return invalido("the platform entry is not an object");
  const auto url = entrada->find("url");
  const auto assinatura = entrada->find("signature");
  if (url == entrada->end() || !url->is_string()) return invalido("missing field `url` in the platform entry");
  if (assinatura == entrada->end() || !assinatura->is_string()) {
    return invalido("missing field `signature` in the platform entry");
  }

  const auto atual = ler_versao(versao_atual);
  if (!atual) return Falha{atual.falha()};
  if (!(oferecida.valor() > atual.valor())) return std::optional<OfertaAtualizacao>{};
  return std::optional<OfertaAtualizacao>{OfertaAtualizacao{versao->get<std::string>(), std::move(notas),
                                                            url->get<std::string>(), assinatura->get<std::string>()}};
}

Resultado<std::optional<OfertaAtualizacao>> buscar_oferta(const Estado& estado, std::string_view versao_atual) {
  if (!estado.cliente_http) return Falha{"the HTTP client is not available"};
  PedidoHttp pedido;
  pedido.url = estado.origem_site + std::string(kCaminhoManifesto);
  pedido.cabecalhos = {{"Accept", "application/json"}};
  pedido.limite = std::chrono::seconds(30);
  const auto resposta = estado.cliente_http->executar(pedido);
  if (!resposta.recebeu_cabecalhos) return Falha{"error sending request for the update manifest: " + resposta.erro};
  if (resposta.status != 200) {
    return Falha{"Could not fetch a valid release JSON from the remote (status: " + std::to_string(resposta.status) +
                 ")"};
  }
  if (!resposta.completo) return Falha{"error reading the update manifest: " + resposta.erro};
  return ler_manifesto(resposta.corpo, versao_atual);
}

Resultado<nlohmann::json> verificar_atualizacao(const Estado& estado) {
  auto oferta = buscar_oferta(estado, kVersao);
  if (!oferta) return Falha{oferta.falha()};
  if (!oferta.valor()) return nlohmann::json(nullptr);
  const auto& o = *oferta.valor();
  nlohmann::json info = nlohmann::json::object();
  info["versao"] = o.versao;
  info["notas"] = o.notas ? nlohmann::json(*o.notas) : nlohmann::json(nullptr);
  return info;
}

}  // namespace kora
