// The service web site on the same port: update manifest, packages, legal pages.
#include <memory>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

void pagina(httplib::Response& res, const std::string& titulo, const std::string& texto) {
  res.set_content("<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + titulo +
                      " · Kora Dudi</title></head><body><main><h1>" + titulo + "</h1><p>" + texto +
                      "</p></main></body></html>",
                  "text/html; charset=utf-8");
}

void rotas_site(Servidor& srv, Emulador& em) {
  // Serves the published update manifest. It reads under the control lock because `manifesto` is
  // shared control state. With nothing published it answers 404, and `no-store` keeps clients from
  // reusing an older copy.
  srv.Get("/app-pc/latest.json", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    if (!em.controle.manifesto) return falhar(res, 404, "NAO_ENCONTRADO", "Nenhuma versão publicada.");
    res.set_header("Cache-Control", "no-store");
    res.set_content(em.controle.manifesto->dump(), "application/json");
  });

  // The first character class leaves out '.' and '-', so a package name can never begin with a
  // dot. Later characters may include dots, as in file names.
  srv.Get(R"(/app-pc/pacotes/([A-Za-z0-9_][A-Za-z0-9._-]*))",
          [&em](const httplib::Request& req, httplib::Response& res) {
            std::shared_ptr<const std::string> bytes;
            std::string tipo;
            bool sem_tamanho;
            {
              std::lock_guard t(em.controle.trava);
              auto it = em.controle.pacotes.find(req.matches[1].str());
              if (it == em.controle.pacotes.end()) return falhar(res, 404, "NAO_ENCONTRADO", "Pacote não encontrado.");
              // The bytes are copied into a shared_ptr while the lock is held. The response can
              // then be sent after the lock is released, and the chunk lambda's capture keeps the
              // copy alive until streaming ends.
              bytes = std::make_shared<const std::string>(it->second.bytes);
              tipo = it->second.tipo;
              sem_tamanho = em.controle.pacotes_sem_tamanho;
            }
            // With `pacotes_sem_tamanho` off, the whole body is set at once. Otherwise the body is
            // streamed in chunks with no declared length.
            if (!sem_tamanho) return res.set_content(*bytes, tipo);
            res.set_chunked_content_provider(tipo, [bytes](std::size_t offset, httplib::DataSink& sink) {
              if (offset >= bytes->size()) {
                sink.done();
                return true;
              }
              // Each chunk is at most 64 KiB. A 150000-byte package goes out as 65536, 65536 and
              // 18928 bytes, and at offset 150000 the next call reaches done().
              const auto n = std::min<std::size_t>(64 * 1024, bytes->size() - offset);
              return sink.write(bytes->data() + offset, n);
            });
          });

  srv.Get("/termos", [](const httplib::Request&, httplib::Response& res) {
    pagina(res, "Termos de uso", "Estes são os termos de uso de teste da Kora Dudi.");
  });
  srv.Get("/privacidade", [](const httplib::Request&, httplib::Response& res) {
    pagina(res, "Privacidade", "Esta é a política de privacidade de teste da Kora Dudi.");
  });
  srv.Get("/", [](const httplib::Request&, httplib::Response& res) {
    pagina(res, "Kora Dudi", "Emulador local do serviço.");
  });
}

}  // namespace

// The site area brings no default documents and no seeding function.
Area area_site() { return {"site", rotas_site, {}, nullptr}; }

}  // namespace emu
