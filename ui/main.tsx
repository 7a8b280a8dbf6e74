import './assets/estilo.css';
import './core/raiz.css';
import { render } from 'preact';
import { iniciarLargo } from './core/largo';
import { Raiz } from './core/Raiz';

// Wide-screen mode must be on the document before the first paint.
iniciarLargo();

const raiz = document.getElementById('raiz');
if (raiz) render(<Raiz />, raiz);
