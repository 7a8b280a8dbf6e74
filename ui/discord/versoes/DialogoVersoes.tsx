import { useMemo, useRef, useState } from 'preact/hooks';
import { api, ehDono, useConsulta, type RegistroAssinatura } from '../../core';
import { useAcao } from '../../kit/acao';
import { Carregando } from '../../kit/Carregando';
import { Dialogo } from '../../kit/Dialogo';
import { ListaVersoes } from '../../kit/ListaVersoes';
import { LinhaStatus } from '../../kit/LinhaStatus';
import {
  caminhoAtualizar,
  lerVersoes,
  linhaDoStatus,
  marcasDaVersao,
  ofertaDeAtualizar,
  TEXTO_ATUALIZACAO_ENVIADA,
  TEXTO_SO_DONO,
  versaoInicial,
} from './versoes';
import { consultaVersoes } from './consultas';

interface Props {
  assinatura: RegistroAssinatura;
  aoFechar: () => void;
}

/**
 * "Versões do bot": where the bot stands, every version with its news, and the
 * owner's update action on the newest one.
 */
export function DialogoVersoes({ assinatura, aoFechar }: Props) {
  const id = assinatura.assinatura.id;
  const { dados, erro, recarregar } = useConsulta(consultaVersoes, [id]);
  const lista = useMemo(() => (dados === undefined ? null : lerVersoes(dados)), [dados]);
  const [escolhida, setEscolhida] = useState<string | null>(null);
  const acao = useAcao();
  const status = useRef<HTMLParagraphElement>(null);

  if (lista === null) {
    return (
      <Dialogo titulo="Versões do bot" aoFechar={aoFechar} classe="dialogo-versoes">
        {erro ? (
          <p class="versoes-falha" role="alert">
            {erro}
          </p>
        ) : (
          <Carregando />
        )}
      </Dialogo>
    );
  }

  const selecionada =
    lista.versoes.find((v) => v.versao === escolhida) ??
    lista.versoes.find((v) => v.versao === versaoInicial(lista)) ??
    null;
  const oferta = ofertaDeAtualizar(lista, selecionada?.versao ?? null, ehDono(assinatura));

  // The re-read settles the chip and this dialog; a failed re-read keeps the old
  // list, and the update itself was already accepted. The button goes away with
  // the re-read, so the focus moves to the status line instead of the page.
  const atualizar = async () => {
    const feito = await acao.rodar(async () => {
      await api('POST', caminhoAtualizar(id));
      await recarregar();
    }, TEXTO_ATUALIZACAO_ENVIADA);
    if (feito) status.current?.focus();
  };

  return (
    <Dialogo titulo="Versões do bot" aoFechar={aoFechar} classe="dialogo-versoes">
      <p class="versoes-status" data-guia="versoes-status" tabIndex={-1} ref={status}>
        {linhaDoStatus(lista)}
      </p>
      <div class="versoes-corpo">
        <ListaVersoes
          rotulo="Versões do bot"
          itens={lista.versoes.map((v) => ({
            versao: v.versao,
            data: v.data,
            marcas: marcasDaVersao(lista, v).map((m) => ({ texto: m, destaque: m === 'nova' })),
          }))}
          escolhida={selecionada?.versao ?? null}
          aoEscolher={setEscolhida}
        />
        {selecionada ? (
          <section class="versoes-detalhe" data-guia="versoes-detalhe">
            <h3>{`Versão ${selecionada.versao}`}</h3>
            {selecionada.titulo ? <p class="versoes-titulo">{selecionada.titulo}</p> : null}
            {selecionada.novidades.length > 0 ? (
              <ul class="versoes-novidades">
                {selecionada.novidades.map((n, i) => (
                  <li key={i}>{n}</li>
                ))}
              </ul>
            ) : null}
            {oferta?.tipo === 'botao' ? (
              <button
                type="button"
                class="botao botao-primario"
                data-guia="atualizar-bot"
                disabled={acao.ocupado}
                onClick={() => void atualizar()}
              >
                {acao.ocupado ? 'Atualizando…' : oferta.texto}
              </button>
            ) : oferta?.tipo === 'so-dono' ? (
              <p class="versoes-so-dono">{TEXTO_SO_DONO}</p>
            ) : null}
          </section>
        ) : null}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Dialogo>
  );
}
