import type { ComponentChildren } from 'preact';
import { Icone, type TipoIcone } from './Icone';

interface Props {
  /** Where the page sits, e.g. "Vendas · Meu bot"; shown in small capitals. */
  trilha?: ComponentChildren;
  titulo: ComponentChildren;
  icone?: TipoIcone;
  descricao?: ComponentChildren;
  /** Controls on the right (buttons, switches). */
  children?: ComponentChildren;
}

/** Page header: trail, serif title with the page icon, description, controls. */
export function Cabecalho({ trilha, titulo, icone, descricao, children }: Props) {
  return (
    <header class="cabecalho-pagina">
      <div class="cabecalho-texto">
        {trilha ? <p class="cabecalho-trilha">{trilha}</p> : null}
        <h1 class="cabecalho-titulo">
          {icone ? <Icone icone={icone} tamanho={24} /> : null}
          <span>{titulo}</span>
        </h1>
        {descricao ? <p class="cabecalho-descricao">{descricao}</p> : null}
      </div>
      {children ? <div class="cabecalho-controles">{children}</div> : null}
    </header>
  );
}
