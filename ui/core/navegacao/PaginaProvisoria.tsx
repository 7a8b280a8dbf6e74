import { Cabecalho } from '../../kit/Cabecalho';
import { ICONES_SECAO } from './icones';
import type { PropsPagina } from '../tela';

/**
 * Stand-in for a page whose screen is not built yet: the page header with the
 * frame's trail and icon, and a note. Replaced page by page in the registry.
 */
export function PaginaProvisoria({ pagina, secao, nomeBot }: PropsPagina) {
  return (
    <div class="pagina-provisoria" data-guia={`pagina-${pagina.id}`}>
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo={pagina.nome}
        icone={ICONES_SECAO[secao.icone]}
      />
      <p class="em-breve-nota">Esta tela ainda está sendo feita.</p>
    </div>
  );
}
