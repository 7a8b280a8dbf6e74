#pragma once
// WebKit's web-process sandbox (bubblewrap + xdg-dbus-proxy).

namespace kora::gtk {

// Whether the sandbox can run here: both helpers are installed and bubblewrap
// can set up its namespaces (some machines and containers allow no user
// namespaces). Runs bubblewrap once, for a few milliseconds.
bool isolamento_disponivel();

}  // namespace kora::gtk
