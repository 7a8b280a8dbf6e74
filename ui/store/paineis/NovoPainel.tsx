import { useId, useState } from 'preact/hooks';
import { lerConsulta } from '../../core';
import { SeletorEmoji } from '../../discord';
import { Dialogo, LinhaStatus, useAcao } from '../../kit';
import { consultaPaineisLoja } from '../consultas';
import { APELIDO_PAINEL, apelidoDe } from '../catalogo/apelido';
import { criarPainel } from './escritas';

interface Props {
  assinatura: string;
  aoFechar: () => void;
  /** The panel was created and the list read again. */
  aoCriar: (painelId: string) => void;
}

/** "Novo painel": a name (Enter creates) and an optional emoji. */
export function NovoPainel({ assinatura, aoFechar, aoCriar }: Props) {
  const [titulo, setTitulo] = useState('');
  const [emoji, setEmoji] = useState('');
  const acao = useAcao();
  const id = useId();
  const vazio = titulo.trim() === '';

  const criar = async () => {
    if (vazio || acao.ocupado) return;
    let novo = '';
    const ok = await acao.rodar(async () => {
      novo = await criarPainel(assinatura, {
        nome: apelidoDe(titulo.trim(), APELIDO_PAINEL),
        titulo: titulo.trim(),
        emoji: emoji === '' ? null : emoji,
      });
      await lerConsulta(consultaPaineisLoja, assinatura).catch(() => undefined);
    });
    if (ok) aoCriar(novo);
  };

  return (
    <Dialogo
      titulo="Novo painel"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={vazio || acao.ocupado}
            onClick={() => void criar()}
          >
            Criar painel
          </button>
        </>
      }
    >
      <label class="campo-rotulo" for={id}>
        Nome do painel
      </label>
      <input
        id={id}
        data-autofoco
        class="campo"
        type="text"
        maxLength={256}
        placeholder="Ex.: Produtos, VIP, Ofertas"
        value={titulo}
        onInput={(e) => setTitulo(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') void criar();
        }}
      />
      <span class="campo-rotulo">Emoji do painel</span>
      <SeletorEmoji
        valor={emoji}
        rotulo="Emoji do painel"
        assinatura={assinatura}
        aoEscolher={setEmoji}
      />
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
