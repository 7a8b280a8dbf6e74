import { CircleCheck, MessageSquareWarning } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { useAcao } from '../../kit/acao';
import { Dialogo } from '../../kit/Dialogo';
import { Icone } from '../../kit/Icone';
import { LinhaStatus } from '../../kit/LinhaStatus';
import { api } from '../../core';
import { useVersaoApp } from '../../core';
import './execucao.css';

export const MAXIMO_RELATO = 4000;
export const MINIMO_RELATO = 5;
export const MAXIMO_PAGINA = 80;
export const TEXTO_RELATO_CURTO = 'Conta um pouco mais: o que você tentou e o que aconteceu.';
export const TEXTO_RELATO_RECEBIDO = 'Recebemos. A Kora responde pelo Discord.';

/** "{section} › {page}", only one of them when the other is missing, else the page id. */
export function textoDaPagina(
  secao: string | null | undefined,
  pagina: string | null | undefined,
  id: string,
): string {
  const partes = [secao, pagina].filter((x): x is string => typeof x === 'string' && x !== '');
  return partes.length > 0 ? partes.join(' › ') : id;
}

/**
 * The page as the dialog shows it: a one-page section carries the page's own name
 * ("Início › Início"), which reads once. The text sent keeps both parts.
 */
export function paginaMostrada(pagina: string): string {
  const [secao, nome, ...resto] = pagina.split(' › ');
  return resto.length === 0 && nome !== undefined && secao === nome ? nome : pagina;
}

/** Characters, not UTF-16 units, so an emoji is never cut in half. */
function cortar(texto: string, maximo: number): string {
  return Array.from(texto).slice(0, maximo).join('');
}

function tamanho(texto: string): number {
  return Array.from(texto.trim()).length;
}

interface Props {
  assinatura: string;
  /** The page shown, as `textoDaPagina` builds it. */
  pagina: string;
}

/** Footer button "Relatar um problema" and its dialog. */
export function RelatarProblema({ assinatura, pagina }: Props) {
  const [aberto, setAberto] = useState(false);
  return (
    <>
      <button
        type="button"
        class="botao botao-texto lateral-relatar"
        data-guia="relatar-problema"
        onClick={() => setAberto(true)}
      >
        <Icone icone={MessageSquareWarning} />
        Relatar um problema
      </button>
      {aberto ? (
        <DialogoRelato assinatura={assinatura} pagina={pagina} aoFechar={() => setAberto(false)} />
      ) : null}
    </>
  );
}

interface PropsDialogo extends Props {
  aoFechar: () => void;
}

export function DialogoRelato({ assinatura, pagina, aoFechar }: PropsDialogo) {
  const versao = useVersaoApp();
  const [texto, setTexto] = useState('');
  const [enviado, setEnviado] = useState(false);
  const acao = useAcao();

  const enviar = async () => {
    const aparado = texto.trim();
    if (tamanho(aparado) < MINIMO_RELATO) {
      acao.falhar(TEXTO_RELATO_CURTO);
      return;
    }
    const ok = await acao.rodar(
      () =>
        api<unknown>('POST', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/relatos`, {
          texto: aparado,
          pagina: cortar(pagina, MAXIMO_PAGINA),
          app_versao: versao === '' ? null : versao,
        }),
      TEXTO_RELATO_RECEBIDO,
    );
    if (ok) setEnviado(true);
  };

  return (
    <Dialogo
      titulo="Relatar um problema"
      aoFechar={aoFechar}
      classe="dialogo-relato"
      rodape={
        enviado ? (
          <button type="button" class="botao botao-primario" onClick={aoFechar}>
            Fechar
          </button>
        ) : (
          <>
            <button type="button" class="botao" onClick={aoFechar}>
              Cancelar
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado || tamanho(texto) < MINIMO_RELATO}
              aria-busy={acao.ocupado}
              onClick={() => void enviar()}
            >
              Enviar pra Kora
            </button>
          </>
        )
      }
    >
      {/* Sent, the check, the received line and the thanks read as one message.
          The status line keeps its place in the tree, so its live region is the
          one that was there before sending and announces the success. */}
      <div class={enviado ? 'relato-enviado' : undefined}>
        {enviado ? <Icone icone={CircleCheck} tamanho={22} /> : null}
        <div class="relato-coluna">
          {enviado ? null : (
            <p>
              {`Vai direto pra equipe da Kora, com a tela em que você está (${paginaMostrada(pagina)}) e a versão do app.`}
            </p>
          )}
          {enviado ? null : (
            <textarea
              class="campo relato-texto"
              aria-label="O que aconteceu"
              placeholder="O que você tentou fazer, o que aconteceu e o que esperava."
              maxLength={MAXIMO_RELATO}
              value={texto}
              data-autofoco
              onInput={(e) => setTexto(e.currentTarget.value)}
            />
          )}
          <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} classe="relato-status" />
          {enviado ? (
            <p>Obrigado. Os últimos erros do bot foram junto, não precisa mandar print.</p>
          ) : null}
        </div>
      </div>
    </Dialogo>
  );
}
