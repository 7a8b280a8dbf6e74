// Proves the packed script ran and the command bridge answers.
const kora = (comando, args) => window.webkit.messageHandlers.kora.postMessage({ comando, args });
kora('config_app', {}).then((config) =>
  kora('notificar', { titulo: 'pagina-rodou', corpo: `versão ${config.versao} <b>negrito?</b>` }),
);

// Two exports of the same name, the way a screen saves a spreadsheet: both must
// land, neither replacing the other. A second click in the same turn would cancel
// the first navigation, so the second waits a moment, as a user's would.
function baixar(texto) {
  const url = URL.createObjectURL(new Blob([texto], { type: 'text/csv' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = '../planilha.csv';
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
baixar('"a";"b"\n');
setTimeout(() => baixar('"c";"d"\n'), 1000);
