#pragma once
// The kora:// scheme: packed files, each answer with the page's security policy;
// a missing file is a real 404 response.
#include <webkit2/webkit2.h>

#include "../fabrica.hpp"

namespace kora::gtk {

void responder_arquivo(WebKitURISchemeRequest* pedido, const OpcoesJanela& op);

}  // namespace kora::gtk
