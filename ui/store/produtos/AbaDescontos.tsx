import { useState } from 'preact/hooks';
import { dinheiroCentavos } from '../../kit';
import { mesmoJson } from '../../kit/json';
import {
  baseDosDescontos,
  checarDescontos,
  exemploDesconto,
  inteiroDigitado,
  MAX_FAIXAS,
  novaFaixa,
  ordenarFaixas,
} from '../catalogo/descontos';
import type { FaixaDesconto } from '../catalogo/modelo';
import type { JanelaProdutoCtx } from './contexto';
import { ORDEM_DESCONTOS, usePendencia } from './pendencias';

export function AbaDescontos({ ctx }: { ctx: JanelaProdutoCtx }) {
  const { produto } = ctx;
  const [faixas, setFaixas] = useState<FaixaDesconto[]>(() =>
    produto.descontosQtd.map((f) => ({ ...f })),
  );
  const mudou = !mesmoJson(faixas, produto.descontosQtd);
  const problema = mudou ? checarDescontos(faixas) : null;
  const base = baseDosDescontos(produto);

  usePendencia(
    'descontos',
    mudou
      ? {
          nome: 'Descontos',
          ordem: ORDEM_DESCONTOS,
          checar: () => checarDescontos(faixas),
          transformar: (m) => ({ ...m, descontosQtd: ordenarFaixas(faixas) }),
        }
      : null,
  );

  const mudar = (i: number, campos: Partial<FaixaDesconto>) =>
    setFaixas((fs) => fs.map((f, j) => (j === i ? { ...f, ...campos } : f)));

  return (
    <div class="aba-descontos">
      <ul class="faixas-desconto" aria-label="Faixas de desconto">
        {faixas.map((f, i) => {
          const exemplo = exemploDesconto(base, f);
          return (
            <li key={i} class="faixa-desconto">
              <div class="faixa-desconto-linha">
                <span>Levando</span>
                <input
                  class="campo campo-curto"
                  type="number"
                  min={2}
                  step={1}
                  aria-label={`Quantidade mínima da faixa ${i + 1}`}
                  value={f.min}
                  onInput={(e) => mudar(i, { min: inteiroDigitado(e.currentTarget.value) })}
                />
                <span>ou mais,</span>
                <input
                  class="campo campo-curto"
                  type="number"
                  min={1}
                  max={90}
                  step={1}
                  aria-label={`Desconto da faixa ${i + 1}`}
                  value={f.pct}
                  onInput={(e) => mudar(i, { pct: inteiroDigitado(e.currentTarget.value) })}
                />
                <span>% off</span>
                <button
                  type="button"
                  class="botao botao-icone"
                  aria-label={`Tirar a faixa ${i + 1}`}
                  onClick={() => setFaixas((fs) => fs.filter((_, j) => j !== i))}
                >
                  ×
                </button>
              </div>
              {exemplo ? (
                <p class="faixa-exemplo">
                  {`${f.min} un. saem por ${dinheiroCentavos(exemplo.comDesconto)} `}
                  <s>{dinheiroCentavos(exemplo.cheio)}</s>
                </p>
              ) : null}
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        class="botao"
        disabled={faixas.length >= MAX_FAIXAS}
        onClick={() => setFaixas((fs) => [...fs, novaFaixa(fs)])}
      >
        + Faixa
      </button>
      {problema ? (
        <p class="descontos-problema" role="alert">
          {problema}
        </p>
      ) : null}
      <p class="descontos-nota">
        Adicionais no carrinho (garantia, VIP…) agora ficam no painel: Painéis › painel › Opções.
      </p>
    </div>
  );
}
