#include "esquema.hpp"

#include <optional>
#include <string>

#include "../navegacao.hpp"

namespace kora::gtk {

void responder_arquivo(WebKitURISchemeRequest* pedido, const OpcoesJanela& op) {
  std::optional<Ativo> ativo;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(pedido), G_URI_FLAGS_NONE, nullptr);
  if (uri != nullptr) {
    const char* host = g_uri_get_host(uri);
    if (host != nullptr && g_ascii_strcasecmp(host, std::string(kHostApp).c_str()) == 0 && op.ler_ativo) {
      ativo = op.ler_ativo(g_uri_get_path(uri));
    }
    g_uri_unref(uri);
  }
  const std::string politica = op.politica ? op.politica() : std::string();
  // The content is moved out of ativo rather than copied; mime is read on the next line and is
  // untouched by the move.
  std::string corpo = ativo ? std::move(ativo->conteudo) : std::string("não encontrado");
  const std::string tipo = ativo ? ativo->mime : std::string("text/plain; charset=utf-8");
  const gsize tamanho = corpo.size();
  // g_memdup2 copies the body into a buffer that the GBytes owns, so the stream does not depend on
  // corpo, which ends with this function.
  GBytes* bytes = g_bytes_new_take(g_memdup2(corpo.data(), tamanho), tamanho);
  GInputStream* entrada = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(entrada, static_cast<gint64>(tamanho));
  webkit_uri_scheme_response_set_status(r, ativo ? 200 : 404, nullptr);
  SoupMessageHeaders* cab = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // set_content_type is ignored once headers are set: the type goes in here.
  soup_message_headers_append(cab, "Content-Type", tipo.c_str());
  if (!politica.empty()) soup_message_headers_append(cab, "Content-Security-Policy", politica.c_str());
  soup_message_headers_append(cab, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(r, cab);
  webkit_uri_scheme_request_finish_with_response(pedido, r);
  // The response, the stream and the bytes were each created in this function; each gets one
  // unref, after the request has been finished.
  g_object_unref(r);
  g_object_unref(entrada);
  g_bytes_unref(bytes);
}

}  // namespace kora::gtk
