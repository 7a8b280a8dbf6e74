#include "fila.hpp"

namespace kora::gtk {

void Fila::postar(const std::shared_ptr<Fila>& fila, std::function<void()> f) {
  {
    std::lock_guard trava(fila->mutex_);
    if (fila->fechada_) return;
    fila->tarefas_.push_back(std::move(f));
    if (fila->agendada_) return;
    fila->agendada_ = true;
  }
  // Always through the loop (never inline), so a queued task runs after the current one.
  g_idle_add_full(G_PRIORITY_DEFAULT, &Fila::drenar, new std::shared_ptr<Fila>(fila),
                  [](gpointer p) { delete static_cast<std::shared_ptr<Fila>*>(p); });
}

gboolean Fila::drenar(gpointer p) {
  Fila& fila = **static_cast<std::shared_ptr<Fila>*>(p);
  while (true) {
    std::function<void()> f;
    {
      std::lock_guard trava(fila.mutex_);
      if (fila.tarefas_.empty() || fila.fechada_) {
        fila.agendada_ = false;
        return G_SOURCE_REMOVE;
      }
      f = std::move(fila.tarefas_.front());
      fila.tarefas_.pop_front();
    }
    f();
  }
}

bool Fila::vazia() {
  std::lock_guard trava(mutex_);
  return tarefas_.empty();
}

void Fila::fechar() {
  std::deque<std::function<void()>> descartadas;
  {
    std::lock_guard trava(mutex_);
    fechada_ = true;
    descartadas.swap(tarefas_);
  }
  // The dropped tasks are destroyed here, outside the lock.
}

}  // namespace kora::gtk
