import { useEffect, useId, useState } from 'preact/hooks';
import { EmojiVisual, nomeCanal, useCanais } from '../../discord';
import { Abas, Dialogo, LinhaStatus, PainelAba, useAcao } from '../../kit';
import { AbaMensagem } from './AbaMensagem';
import { AbaOpcoes } from './AbaOpcoes';
import { AbaProdutos } from './AbaProdutos';
import { nomeDoPainel, type PainelLoja } from './modelo';

export type AbaPainel = 'produtos' | 'mensagem' | 'opcoes';

const ABAS = [
  { id: 'produtos', rotulo: 'Produtos' },
  { id: 'mensagem', rotulo: 'Mensagem' },
  { id: 'opcoes', rotulo: 'Opções' },
] as const;

interface Props {
  assinatura: string;
  painel: PainelLoja;
  nomeBot: string;
  abaInicial: AbaPainel;
  /** A notice shown on opening (after creating the panel). */
  aviso?: string;
  aoFechar: () => void;
  abrirProduto: (produtoId: string) => void;
}

/** "No Discord · {channel}" while the panel's message is posted, else "Não postado". */
export function situacaoPostagem(
  painel: PainelLoja,
  canais: Parameters<typeof nomeCanal>[1],
): string {
  if (!painel.mensagem_id) return 'Não postado';
  return `No Discord · ${nomeCanal(painel.publicado_canal_id ?? painel.canal_destino_id, canais)}`;
}

/** The picture of a panel: its Unicode emoji, else its display name's first letter. */
export function FiguraPainel({ painel }: { painel: PainelLoja }) {
  const nome = nomeDoPainel(painel);
  return (
    <span class="figura-painel" aria-hidden="true">
      {painel.embed_emoji && !painel.embed_emoji.startsWith('<') ? (
        <EmojiVisual valor={painel.embed_emoji} tamanho={22} />
      ) : (
        nome.charAt(0).toUpperCase()
      )}
    </span>
  );
}

/**
 * The panel window. Changing tab leaves the message's edit mode; Escape leaves
 * edit mode first and closes second (the dialog stack gives Escape to this
 * window only when nothing is open above it and no row is being dragged).
 */
export function JanelaPainel({
  assinatura,
  painel,
  nomeBot,
  abaInicial,
  aviso,
  aoFechar,
  abrirProduto,
}: Props) {
  const [aba, setAba] = useState<AbaPainel>(abaInicial);
  const [editando, setEditando] = useState(false);
  const canais = useCanais(assinatura);
  const base = useId();
  const notas = useAcao();
  useEffect(() => {
    if (aviso) void notas.rodar(() => Promise.resolve(), aviso);
  }, []);

  return (
    <Dialogo
      titulo={
        <span class="janela-painel-titulo">
          <FiguraPainel painel={painel} />
          <span>{nomeDoPainel(painel)}</span>
        </span>
      }
      classe={editando ? 'janela-painel larga' : 'janela-painel'}
      aoFechar={aoFechar}
      aoEscape={() => (editando ? setEditando(false) : aoFechar())}
    >
      <p class={painel.mensagem_id ? 'janela-painel-status postado' : 'janela-painel-status'}>
        <span class="ponto" aria-hidden="true" /> {situacaoPostagem(painel, canais)}
      </p>
      <LinhaStatus sucesso={notas.sucesso} />
      <Abas
        abas={ABAS}
        atual={aba}
        rotulo="Partes do painel"
        base={base}
        aoEscolher={(a) => {
          setEditando(false);
          setAba(a);
        }}
      />
      <PainelAba base={base} id={aba}>
        {aba === 'produtos' ? (
          <AbaProdutos assinatura={assinatura} painel={painel} abrirProduto={abrirProduto} />
        ) : aba === 'mensagem' ? (
          <AbaMensagem
            assinatura={assinatura}
            painel={painel}
            nomeBot={nomeBot}
            editando={editando}
            setEditando={setEditando}
          />
        ) : (
          <AbaOpcoes assinatura={assinatura} painel={painel} aoApagar={aoFechar} />
        )}
      </PainelAba>
    </Dialogo>
  );
}
