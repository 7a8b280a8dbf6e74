import { PauseCircle } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { api, useConsulta, useEdicaoVersionada, type PropsPagina } from '../../core';
import { consultaRuntime } from '../../account';
import {
  CampoLinha,
  Cabecalho,
  Dialogo,
  Interruptor,
  LinhaStatus,
  Secao,
  useAcao,
} from '../../kit';
import { caminhoKd, consultaPagamento, consultaPrecosRobux } from '../consultas';
import { ninguemConseguePagar } from '../pagamento';
import { TEXTO_CONFLITO_PRECOS } from '../preco/salvar';
import '../robux.css';

export const MAX_AVISO_PAUSA = 300;
const SEMPRE = { fresco: 0 };

type Registro = Record<string, unknown>;

const SWITCHES = [
  { campo: 'pausaRobux', rotulo: 'Pausar Robux', dica: 'Ninguém abre carrinho de Robux.' },
  {
    campo: 'pausaGamepass',
    rotulo: 'Pausar Game Pass',
    dica: 'Ninguém abre carrinho de Game Pass.',
  },
  { campo: 'pausaGrupo', rotulo: 'Pausar grupo', dica: 'Ninguém abre carrinho pelo grupo.' },
] as const;

/** Saving would reopen Robux or Game Pass sales that are paused now. */
export function reabre(guardado: Registro, form: Registro): boolean {
  return (
    (guardado.pausaRobux === true && form.pausaRobux !== true) ||
    (guardado.pausaGamepass === true && form.pausaGamepass !== true)
  );
}

/** "Pausar a loja": stop selling without switching the bot off. */
export function Pausa({ assinatura, secao, nomeBot, abrirPagina }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const pagamento = useConsulta(consultaPagamento, [a], SEMPRE);
  const runtime = useConsulta(consultaRuntime, [a], SEMPRE);
  const edicao = useEdicaoVersionada<[string], Registro>({
    consulta: consultaPrecosRobux,
    args: [a],
    salvar: (r, id) => api('PATCH', caminhoKd(id, '/settings'), r),
    aoConflito: 'descartar',
    textoConflito: TEXTO_CONFLITO_PRECOS,
  });
  const acao = useAcao();
  const [perguntar, setPerguntar] = useState(false);
  const idAviso = useId();
  const guardado = useConsulta(consultaPrecosRobux, [a]).dados;
  const r = edicao.rascunho;

  const gravar = () =>
    void acao.rodar(async () => {
      if (!(await edicao.salvar())) throw new Error('');
    }, 'Pronto. O bot aplica em alguns segundos.');

  const salvar = () => {
    if (!r || !guardado) return;
    if (reabre(guardado, r) && ninguemConseguePagar(pagamento.dados, runtime.dados) === true) {
      setPerguntar(true);
      return;
    }
    gravar();
  };

  const erro = edicao.conflito ?? edicao.erro ?? (acao.erro || null);

  return (
    <div class="tela-robux" data-guia="tela-pausa">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Pausar a loja"
        icone={PauseCircle}
        descricao="Parar de vender sem desligar o bot. O painel continua lá e o botão de comprar avisa que está pausado."
      />
      <Secao rotulo="O que pausar">
        {SWITCHES.map((s) => (
          <CampoLinha key={s.campo} rotulo={s.rotulo} dica={s.dica}>
            <Interruptor
              ligado={r?.[s.campo] === true}
              rotulo={s.rotulo}
              desabilitado={!r}
              aoMudar={(v) => edicao.mudar({ [s.campo]: v })}
            />
          </CampoLinha>
        ))}
        <CampoLinha rotulo="Aviso pro cliente enquanto estiver pausado" para={idAviso}>
          <textarea
            id={idAviso}
            class="campo"
            rows={2}
            maxLength={MAX_AVISO_PAUSA}
            placeholder="Ex.: voltamos às 18h"
            disabled={!r}
            value={typeof r?.pausaMotivo === 'string' ? r.pausaMotivo : ''}
            onInput={(e) => {
              const t = e.currentTarget.value.slice(0, MAX_AVISO_PAUSA);
              edicao.mudar({ pausaMotivo: t === '' ? null : t });
            }}
          />
        </CampoLinha>
      </Secao>
      <div class="robux-acoes">
        <button
          type="button"
          class="botao botao-primario"
          data-guia="salvar-pausa"
          disabled={!r || !edicao.mudou || acao.ocupado}
          aria-busy={acao.ocupado}
          onClick={salvar}
        >
          {acao.ocupado ? 'Salvando…' : 'Salvar'}
        </button>
      </div>
      <LinhaStatus erro={erro} sucesso={acao.sucesso} />
      {perguntar ? (
        <Dialogo
          titulo="Ninguém vai conseguir pagar"
          aoFechar={() => setPerguntar(false)}
          rodape={
            <>
              <button
                type="button"
                class="botao"
                onClick={() => {
                  setPerguntar(false);
                  abrirPagina('pagamento');
                }}
              >
                Configurar pagamento
              </button>
              <button
                type="button"
                class="botao botao-primario"
                onClick={() => {
                  setPerguntar(false);
                  gravar();
                }}
              >
                Reabrir a loja assim mesmo
              </button>
            </>
          }
        >
          <p>
            Este bot ainda não tem banco ligado nem PIX manual. O cliente abre o carrinho, mas trava
            na hora de pagar.
          </p>
        </Dialogo>
      ) : null}
    </div>
  );
}
