#pragma once
// Tasks for the GTK thread, run in the order they were queued, always through
// the main loop (never inline). Shared with idle callbacks and pending answers,
// so that nothing runs on a window that is gone once the queue is closed.
#include <glib.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kora::gtk {

class Fila {
 public:
  // From any thread; dropped once the queue is closed.
  static void postar(const std::shared_ptr<Fila>& fila, std::function<void()> f);
  bool vazia();
  // Drops what is queued; nothing posted later runs.
  void fechar();

 private:
  static gboolean drenar(gpointer p);

  std::mutex mutex_;
  std::deque<std::function<void()>> tarefas_;
  bool agendada_ = false;
  bool fechada_ = false;
};

}  // namespace kora::gtk
