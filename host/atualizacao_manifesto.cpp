// Reading the update manifest, comparing versions and the rule for update URLs.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "atualizacao.hpp"
#include "http.hpp"
#include "json_limites.hpp"

namespace kora {
namespace {

bool ler_numero(std::string_view parte, std::uint64_t& saida) {
  // Only a non-empty run of ASCII digits with no leading zero passes: "0" is accepted, "01" and
  // "+1" are refused. from_chars then rejects values above 2^64-1.
  if (parte.empty() || (parte.size() > 1 && parte.front() == '0')) return false;
  for (const char c : parte) {
    if (c < '0' || c > '9') return false;
  }
  const auto [fim, erro] = std::from_chars(parte.data(), parte.data() + parte.size(), saida);
  return erro == std::errc() && fim == parte.data() + parte.size();
}

}  // namespace

// The package is executable code: fetch it over TLS, or plain http only from a
// loopback host, and never through other URL schemes the HTTP library knows.
bool url_atualizacao_permitida(std::string_view url) {
  const auto separador = url.find("://");
  // With no "://" there is no scheme to check, so scheme-less and relative URLs are refused.
  if (separador == std::string_view::npos) return false;
  std::string esquema(url.substr(0, separador));
  for (auto& c : esquema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (esquema == "https") return true;
  if (esquema != "http") return false;
  // Only plain http reaches the host check. The authority runs up to the first "/", "?" or "#".
  auto autoridade = url.substr(separador + 3);
  autoridade = autoridade.substr(0, autoridade.find_first_of("/?#"));
  if (const auto arroba = autoridade.rfind('@'); arroba != std::string_view::npos) {
    autoridade.remove_prefix(arroba + 1);
  }
  std::string_view host;
  if (!autoridade.empty() && autoridade.front() == '[') {
    // A bracketed IPv6 host keeps its brackets, so only "[::1]" can match below. With no "]",
    // npos+1 wraps to 0, the host is empty, and it is refused.
    host = autoridade.substr(0, autoridade.find(']') + 1);
  } else {
    // Drops the port, so "localhost:8080" is compared as "localhost".
    host = autoridade.substr(0, autoridade.find(':'));
  }
  std::string h(host);
  for (auto& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (h == "localhost" || h == "[::1]") return true;
  // 127.0.0.0/8 in dotted form: four numeric parts, the first 127.
  if (h.rfind("127.", 0) != 0) return false;
  int partes = 2;  // "127" and the part after its dot
  for (const char c : h.substr(4)) {
    if (c == '.') {
      ++partes;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return partes == 4 && h.back() != '.';
}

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
  const auto invalido = [](std::string_view motivo) {
    return Falha{"Failed to deserialize the update manifest: " + std::string(motivo)};
  };
  // Size and nesting are checked before parsing, so such a body is refused without building a
  // tree. This covers bodies passed in directly, not only those from buscar_oferta.
  if (corpo.size() > kMaxManifesto) return invalido("the response is larger than 1 MiB");
  if (!profundidade_json_aceitavel(corpo)) return invalido("the response nests too deep");
  // Parsing without exceptions yields a discarded value on malformed input instead of throwing.
  const auto manifesto = nlohmann::json::parse(corpo, nullptr, false);
  if (manifesto.is_discarded()) return invalido("the response is not JSON");
  if (!manifesto.is_object()) return invalido("expected a JSON object");

  const auto versao = manifesto.find("version");
  if (versao == manifesto.end() || !versao->is_string()) return invalido("missing field `version`");
  const auto oferecida = ler_versao(versao->get_ref<const std::string&>());
  // A bad offered version is reported with ler_versao's own message, not the deserialize prefix.
  if (!oferecida) return Falha{oferecida.falha()};

  std::optional<std::string> notas;
  // notes and pub_date may be absent or null. pub_date is only type-checked and never kept.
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
  // A manifest without this build's platform is an error, not "no update".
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

  std::optional<std::uint64_t> tamanho;
  if (const auto t = entrada->find("size"); t != entrada->end() && !t->is_null()) {
    // Only non-negative integers count: -1 and 1.5 are refused.
    if (!t->is_number_unsigned()) return invalido("field `size` in the platform entry is not a byte count");
    tamanho = t->get<std::uint64_t>();
  }

  // The current version is parsed only after the whole manifest is valid, so a malformed manifest
  // is reported first.
  const auto atual = ler_versao(versao_atual);
  if (!atual) return Falha{atual.falha()};
  // Equal or older offers give an empty optional. Parts compare as numbers in major, minor, patch
  // order, so "1.10.0" beats "1.9.9" and "1.4.0" against "1.4.0" is no update.
  if (!(oferecida.valor() > atual.valor())) return std::optional<OfertaAtualizacao>{};
  return std::optional<OfertaAtualizacao>{OfertaAtualizacao{
      versao->get<std::string>(), std::move(notas), url->get<std::string>(), assinatura->get<std::string>(), tamanho}};
}

std::uint64_t limite_pacote(const OfertaAtualizacao& oferta) {
  // A declared 10 MiB limits the download to 10 MiB. A declared 1 GiB is capped at kMaxPacote (300
  // MiB), and no size also means 300 MiB.
  return oferta.tamanho ? std::min(*oferta.tamanho, kMaxPacote) : kMaxPacote;
}

Resultado<std::optional<OfertaAtualizacao>> buscar_oferta(const Estado& estado, std::string_view versao_atual) {
  if (!estado.cliente_http) return Falha{"the HTTP client is not available"};
  PedidoHttp pedido;
  pedido.url = estado.origem_site + std::string(kCaminhoManifesto);
  pedido.cabecalhos = {{"Accept", "application/json"}};
  pedido.limite = std::chrono::seconds(30);
  // Every redirect is checked with the same URL rule as package downloads.
  pedido.redirecionamento_permitido = url_atualizacao_permitida;
  std::string corpo;
  bool grande_demais = false;
  pedido.ao_receber = [&](std::string_view pedaco) {
    // Written as a subtraction so the sum of sizes cannot overflow. corpo never exceeds
    // kMaxManifesto, so the subtraction cannot wrap either.
    if (pedaco.size() > kMaxManifesto - corpo.size()) {
      grande_demais = true;
      return false;
    }
    corpo.append(pedaco);
    return true;
  };
  const auto resposta = estado.cliente_http->executar(pedido);
  if (!resposta.recebeu_cabecalhos) return Falha{"error sending request for the update manifest: " + resposta.erro};
  // The status is checked before the size and completeness flags, so a non-200 answer is reported
  // by its status even if its body was cut.
  if (resposta.status != 200) {
    return Falha{"Could not fetch a valid release JSON from the remote (status: " + std::to_string(resposta.status) +
                 ")"};
  }
  if (grande_demais) return Falha{"Failed to deserialize the update manifest: the response is larger than 1 MiB"};
  if (!resposta.completo) return Falha{"error reading the update manifest: " + resposta.erro};
  return ler_manifesto(corpo, versao_atual);
}

Resultado<nlohmann::json> verificar_atualizacao(const Estado& estado) {
  // With self-update off, the site is never asked and null comes back, as in instalar_atualizacao.
  if (!kAutoAtualizacao) return nlohmann::json(nullptr);
  auto oferta = buscar_oferta(estado, kVersao);
  if (!oferta) return Falha{oferta.falha()};
  if (!oferta.valor()) return nlohmann::json(nullptr);
  const auto& o = *oferta.valor();
  nlohmann::json info = nlohmann::json::object();
  info["versao"] = o.versao;
  // notas is always present in the result, as null when the manifest had none.
  info["notas"] = o.notas ? nlohmann::json(*o.notas) : nlohmann::json(nullptr);
  return info;
}

}  // namespace kora
