import './assets/estilo.css';
import './core/raiz.css';
import { render } from 'preact';
import { CHAVE_LARGO, ler } from './core/armazenamento';
import { Raiz } from './core/Raiz';

// Wide-screen mode must be on the document before the first paint.
document.documentElement.classList.toggle('largo', ler(CHAVE_LARGO) === '1');

const raiz = document.getElementById('raiz');
if (raiz) render(<Raiz />, raiz);
