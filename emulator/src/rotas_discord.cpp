// What a bot sees of its Discord server (channels, roles, emoji) and the image upload
// the message editor uses for thumbnails and banners.
#include <algorithm>
#include <cctype>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Emulates the Discord side of a subscription: a POST that checks a named Base64 picture and
// appends its record to the subscription's "imagens" list, stored-record routes for channels,
// roles, emoji and images, and a demo seed for emoji. The upload and the "imagens" route use the
// same record key. area_discord hands the route registrar, the route table and the seeder to the
// emulator together.
constexpr std::size_t kImagemMaxima = 8 * 1024 * 1024;
constexpr std::size_t kNomeImagemMaximo = 80;
constexpr const char* kOrigemImagens = "https://cdn.koradudi.com.br";

std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// Counts UTF-8 code points by skipping continuation bytes (those of the form 10xxxxxx), so the 80
// limit is in characters, not bytes: "ção" is 5 bytes but counts as 3.
std::size_t caracteres(const std::string& texto) {
  return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The picture's kind from the file name's suffix ("" when it is not one we host).
std::string extensao_de(const std::string& nome) {
  // Uses the last dot, so "capa.final.PNG" gives "png"; a name with no dot, or ending in a dot,
  // gives "" and is refused.
  const auto ponto = nome.rfind('.');
  if (ponto == std::string::npos) return "";
  std::string ext = nome.substr(ponto + 1);
  // Lowercased here so the check below and the stored URL use one spelling whatever case the
  // client sent.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* aceita : {"png", "jpg", "jpeg", "webp", "gif"})
    if (ext == aceita) return ext;
  return "";
}

void rotas_discord(Servidor& srv, Emulador& em) {
  srv.Post(
      rota("/imagens"),
      [&em](const httplib::Request& req, httplib::Response& res) {
        auto corpo = ler_objeto(req, res);
        if (!corpo) return;
        // Checks run in a fixed order (name, format, Base64, size), so a request with several
        // problems reports only the first.
        const auto nome = texto_ou(*corpo, "nome");
        if (nome.empty() || caracteres(nome) > kNomeImagemMaximo)
          return falhar(res, 400, "NOME_INVALIDO", "Dê um nome ao arquivo, com até 80 caracteres.");
        const auto ext = extensao_de(nome);
        if (ext.empty()) return falhar(res, 400, "FORMATO_INVALIDO", "Envie uma imagem PNG, JPG, WEBP ou GIF.");
        const auto* base64 = corpo->contains("base64") ? &(*corpo)["base64"] : nullptr;
        // A missing "base64" field, a non-string one and text that fails to decode all end as
        // nullopt; an empty decode is refused too, so each of these gets BASE64_INVALIDO.
        const auto bytes = base64 && base64->is_string() ? de_base64(base64->get<std::string>()) : std::nullopt;
        if (!bytes || bytes->empty())
          return falhar(res, 400, "BASE64_INVALIDO", "A imagem não chegou em Base64 válido.");
        // The limit applies to decoded bytes: 8 × 1024 × 1024 = 8,388,608, so a picture one byte
        // larger gets 413.
        if (bytes->size() > kImagemMaxima) return falhar(res, 413, "IMAGEM_GRANDE_DEMAIS", "A imagem passou de 8 MB.");
        // The route pattern's first capture is the subscription id that scopes the stored list.
        const std::string a = req.matches[1];
        const auto id = "img-" + aleatorio_url(9);
        // The public URL joins the fixed origin, the random id and the checked lowercase suffix,
        // never the client's file name.
        const json imagem = {{"id", id},
                             {"nome", nome},
                             {"url", std::string(kOrigemImagens) + "/imagens/" + id + "." + ext},
                             {"tamanho", bytes->size()},
                             {"criado_em", agora_iso()}};
        {
          // Read, append and write happen under the database lock, so two uploads that both take
          // it cannot both read the old list and lose one entry.
          std::lock_guard trava(em.banco.trava());
          auto lista = em.documentos.ler(a, "imagens", documento_padrao("imagens"));
          lista.erase("version");
          lista["itens"].push_back(imagem);
          em.documentos.por(a, "imagens", lista);
        }
        responder(res, imagem);
      },
      kCorpoImagem);
}

// Each entry gives scope, path, record key and default; emoji and images also pass
// Escrita::nenhuma and a list form, so they get no write route here, and the images list grows
// through the upload above.
std::vector<RotaDocumento> documentos_discord() {
  const auto sub = Escopo::assinatura;
  // Every kind a picker meets: text channels typed by word, by number (0) and as a
  // string ("5", announcements), a voice channel and two categories.
  const json canais = json::array({{{"id", "960000000000000001"}, {"nome", "geral"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000002"}, {"nome", "vendas"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000003"}, {"nome", "logs"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000004"}, {"nome", "Pedidos"}, {"tipo", "categoria"}},
                                   {{"id", "960000000000000005"}, {"nome", "ofertas"}, {"tipo", 0}},
                                   {{"id", "960000000000000006"}, {"nome", "anuncios"}, {"tipo", "5"}},
                                   {{"id", "960000000000000007"}, {"nome", "Sala de voz"}, {"tipo", "voz"}},
                                   {{"id", "960000000000000008"}, {"nome", "Atendimento"}, {"tipo", "categoria"}}});
  const json cargos = json::array(
      {{{"id", "950000000000000001"}, {"nome", "Verificado"}, {"posicao", 3}, {"managed", false}, {"cor", "#2ecc71"}},
       {{"id", "950000000000000002"}, {"nome", "Cliente"}, {"posicao", 2}, {"managed", false}, {"cor", "#1298db"}},
       {{"id", "950000000000000003"}, {"nome", "Equipe"}, {"posicao", 4}, {"managed", false}},
       // The bot's own role (managed by Discord) and the everyone role: never offered.
       {{"id", "950000000000000004"}, {"nome", "Kora Dudi"}, {"posicao", 5}, {"managed", true}, {"cor", "#4cc9f0"}},
       {{"id", "950000000000000000"}, {"nome", "@everyone"}, {"posicao", 0}, {"managed", false}}});
  return {
      {sub, "/canais", "canais", {{"canais", canais}}},
      {sub, "/cargos", "cargos", {{"cargos", cargos}}},
      // `aviso` (a note shown instead of the empty-list text) is seeded through the control port.
      {sub,
       "/emojis",
       "emojis",
       {{"itens", json::array()}, {"aviso", nullptr}},
       Escrita::nenhuma,
       Forma::lista_com_aviso},
      {sub, "/imagens", "imagens", {{"itens", json::array()}}, Escrita::nenhuma, Forma::lista},
  };
}

// The store bots get their own emoji and the server's, one of them animated.
void semear_discord(Emulador& em, Semente semente) {
  // Other seeds store nothing here.
  if (semente != Semente::demo) return;
  const json emojis = json::array({
      {{"origem", "bot"}, {"nome", "kora_ok"}, {"id", "1190000000000000001"}, {"animado", false}},
      {{"origem", "bot"}, {"nome", "kora_carrinho"}, {"id", "1190000000000000002"}, {"animado", false}},
      {{"origem", "servidor"}, {"nome", "pix"}, {"id", "1190000000000000003"}, {"animado", false}},
      {{"origem", "servidor"}, {"nome", "festa"}, {"id", "1190000000000000004"}, {"animado", true}},
  });
  // Each subscription that assinaturas_ativas_com returns for "sis-vendas" gets the same four
  // emoji and a null note, written with por.
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas"))
    em.documentos.por(a, "emojis", {{"itens", emojis}, {"aviso", nullptr}});
}

}  // namespace

// Bundles the name, route registrar, stored-record table and seeder of the Discord area.
Area area_discord() { return {"discord", rotas_discord, documentos_discord(), semear_discord}; }

}  // namespace emu
