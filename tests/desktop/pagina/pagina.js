// Proves the packed script ran and the command bridge answers.
const kora = (comando, args) => window.webkit.messageHandlers.kora.postMessage({ comando, args });
kora('config_app', {}).then((config) =>
  kora('notificar', { titulo: 'pagina-rodou', corpo: `versão ${config.versao} <b>negrito?</b>` }),
);
