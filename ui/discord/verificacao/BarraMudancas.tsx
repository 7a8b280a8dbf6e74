import type { Acao } from '../../kit';

/** "Mudanças não salvas" with "Desfazer" and "Salvar". */
export function BarraMudancas({
  acao,
  aoDesfazer,
  aoSalvar,
}: {
  acao: Acao;
  aoDesfazer: () => void;
  aoSalvar: () => void;
}) {
  return (
    <div class="vf-barra" role="region" aria-label="Mudanças não salvas">
      <span>Mudanças não salvas</span>
      <button type="button" class="botao" onClick={aoDesfazer} disabled={acao.ocupado}>
        Desfazer
      </button>
      <button type="button" class="botao botao-primario" onClick={aoSalvar} disabled={acao.ocupado}>
        {acao.ocupado ? 'Salvando…' : 'Salvar'}
      </button>
    </div>
  );
}
