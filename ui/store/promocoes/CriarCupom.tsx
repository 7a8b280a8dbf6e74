import type { ComponentChildren } from 'preact';
import { useId, useState } from 'preact/hooks';
import { Dialogo, LinhaStatus, Segmentos, useAcao } from '../../kit';
import {
  CAMPOS_INICIAIS,
  codigoDigitado,
  conferirCupom,
  type CamposCupom,
  type CupomConferido,
  type TipoCupom,
} from './cupons';

interface Props {
  max: number;
  placeholder: string;
  /** Fields before the code (the store's "Vale em"). */
  antes?: ComponentChildren;
  /** Fields after the dates (the store's first-purchase switch, the Robux games). */
  depois?: ComponentChildren;
  /** Saves the checked coupon; the success text shows on the page. */
  aoCriar: (c: CupomConferido, campos: CamposCupom) => Promise<unknown>;
  sucesso: string;
  aoFechar: () => void;
  aoCriado: (texto: string) => void;
}

const TIPOS: readonly { valor: TipoCupom; rotulo: string }[] = [
  { valor: 'percentual', rotulo: '%' },
  { valor: 'fixo', rotulo: 'R$' },
];

/** "Criar cupom": checks in order, the message stays inside the dialog. */
export function CriarCupom({
  max,
  placeholder,
  antes,
  depois,
  aoCriar,
  sucesso,
  aoFechar,
  aoCriado,
}: Props) {
  const [c, setC] = useState<CamposCupom>(CAMPOS_INICIAIS);
  const acao = useAcao();
  const id = useId();
  const mudar = (m: Partial<CamposCupom>) => setC((x) => ({ ...x, ...m }));

  const criar = async () => {
    const r = conferirCupom(c, max);
    if ('erro' in r) {
      acao.falhar(r.erro);
      return;
    }
    if (await acao.rodar(() => aoCriar(r, c))) {
      aoCriado(sucesso);
      aoFechar();
    }
  };

  return (
    <Dialogo
      titulo="Criar cupom"
      aoFechar={aoFechar}
      classe="dialogo-cupom"
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            data-guia="criar-cupom-confirmar"
            disabled={acao.ocupado || c.codigo.trim() === ''}
            aria-busy={acao.ocupado}
            onClick={() => void criar()}
          >
            Criar cupom
          </button>
        </>
      }
    >
      <div class="cupom-campos">
        {antes}
        <label class="cupom-campo" for={`${id}-codigo`}>
          <span>Código</span>
          <input
            id={`${id}-codigo`}
            class="campo"
            data-autofoco
            value={c.codigo}
            maxLength={max}
            placeholder={placeholder}
            autoComplete="off"
            onInput={(e) => {
              const v = codigoDigitado(e.currentTarget.value, max);
              e.currentTarget.value = v;
              mudar({ codigo: v });
            }}
          />
        </label>
        <div class="cupom-campo">
          <span id={`${id}-desconto`}>Desconto</span>
          <div class="cupom-desconto">
            <Segmentos
              rotulo="Tipo de desconto"
              opcoes={TIPOS}
              valor={c.tipo}
              aoEscolher={(tipo) => mudar({ tipo })}
            />
            <input
              class="campo campo-numero"
              inputMode="decimal"
              aria-labelledby={`${id}-desconto`}
              value={c.valor}
              onInput={(e) => mudar({ valor: e.currentTarget.value })}
            />
          </div>
        </div>
        <label class="cupom-campo" for={`${id}-limite`}>
          <span>Limite de usos (vazio = sem limite)</span>
          <input
            id={`${id}-limite`}
            class="campo campo-numero"
            inputMode="numeric"
            value={c.limite}
            onInput={(e) => mudar({ limite: e.currentTarget.value })}
          />
        </label>
        <label class="cupom-campo" for={`${id}-ate`}>
          <span>Vale até (vazio = sem validade)</span>
          <input
            id={`${id}-ate`}
            class="campo"
            type="date"
            value={c.ate}
            onInput={(e) => mudar({ ate: e.currentTarget.value })}
          />
        </label>
        {depois}
      </div>
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
