/** Pieces the sales pages share: picture, search box, reason box, refund dialog, external link. */
import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';
import { Dialogo, LinhaStatus, useAcao } from '../kit';
import { enderecoWeb } from './busca';
import './vendas.css';

/** First letter of a name, a leading "@" dropped. */
export function inicialDe(nome: string): string {
  return (nome.replace(/^@/, '').trim()[0] ?? '?').toUpperCase();
}

export function Foto({ url, nome }: { url: string | null; nome: string }) {
  const u = enderecoWeb(url);
  if (u) return <img class="vendas-foto" src={u} alt="" />;
  return (
    <span class="vendas-foto vendas-foto-inicial" aria-hidden="true">
      {inicialDe(nome)}
    </span>
  );
}

export function CaixaBusca({
  valor,
  aoMudar,
  dica,
  aoEnter,
}: {
  valor: string;
  aoMudar: (v: string) => void;
  dica: string;
  aoEnter?: () => void;
}) {
  return (
    <input
      type="search"
      class="vendas-busca"
      placeholder={dica}
      aria-label={dica}
      value={valor}
      onInput={(e) => aoMudar(e.currentTarget.value)}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && aoEnter) {
          e.preventDefault();
          aoEnter();
        }
      }}
    />
  );
}

export const LIMITE_MOTIVO = 300;

/** A reason box (at most 300 characters). */
export function CaixaMotivo({
  valor,
  aoMudar,
  rotulo,
}: {
  valor: string;
  aoMudar: (v: string) => void;
  rotulo: string;
}) {
  const id = useId();
  return (
    <div class="vendas-motivo">
      <label for={id}>{rotulo}</label>
      <textarea
        id={id}
        maxLength={LIMITE_MOTIVO}
        rows={2}
        value={valor}
        onInput={(e) => aoMudar(e.currentTarget.value.slice(0, LIMITE_MOTIVO))}
      />
    </div>
  );
}

/** A button-looking link to an http(s) page, opened in the browser; nothing for other addresses. */
export function LinkFora({ url, children }: { url: string | null; children: ComponentChildren }) {
  const u = enderecoWeb(url);
  if (!u) return null;
  return (
    <a class="botao" href={u} target="_blank" rel="noopener noreferrer">
      {children}
    </a>
  );
}

/**
 * The refund (or block) dialog: what will happen, the shared reason box and the
 * confirm button. The reason is cleared after the action whatever the outcome.
 */
export function DialogoMotivo({
  titulo,
  texto,
  rotuloConfirmar,
  motivo,
  aoMudarMotivo,
  rotuloMotivo,
  executar,
  aoFechar,
}: {
  titulo: string;
  texto: string;
  rotuloConfirmar: string;
  motivo: string;
  aoMudarMotivo: (v: string) => void;
  rotuloMotivo: string;
  /** Runs the action; resolves to whether it succeeded. */
  executar: () => Promise<boolean>;
  aoFechar: () => void;
}) {
  const acao = useAcao();
  const confirmar = async () => {
    let deu = false;
    await acao.rodar(async () => {
      deu = await executar();
    });
    if (deu) aoFechar();
  };
  return (
    <Dialogo
      titulo={titulo}
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-perigo"
            onClick={() => void confirmar()}
            disabled={acao.ocupado}
          >
            {rotuloConfirmar}
          </button>
        </>
      }
    >
      <p>{texto}</p>
      <CaixaMotivo valor={motivo} aoMudar={aoMudarMotivo} rotulo={rotuloMotivo} />
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
