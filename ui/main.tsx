import { render } from 'preact';

function Inicio() {
  return <p>Abrindo a Kora…</p>;
}

const raiz = document.getElementById('raiz');
if (raiz) render(<Inicio />, raiz);
