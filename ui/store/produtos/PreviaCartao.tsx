import type { ComponentChildren } from 'preact';
import { ehEnderecoHttps, TextoDiscord, type Bloco, type ItemCartao } from '../../discord';
import { hora } from '../../kit';
import type { Produto } from '../catalogo/modelo';
import { estoqueDoProduto } from '../catalogo/estoque';
import { textoDoPreco } from '../catalogo/preco';
import { agruparPrevia, COR_CARTAO, type CartaoEditado } from './cartao';

interface Props {
  produto: Produto;
  comp: { nome: string; emoji: string; descricao: string };
  cartao: CartaoEditado;
  nomeBot: string;
  canal: string;
  edicao: boolean;
}

const segura = (u: string): string | null =>
  u.trim() !== '' && ehEnderecoHttps(u.trim()) ? u.trim() : null;

/** A Unicode emoji only: custom ones (`<:nome:id>`) stay out of the title. */
function emojiUnicode(e: string): string {
  return e.trim() === '' || e.includes('<') || e.includes(':') ? '' : `${e.trim()} `;
}

function textoEstoque(p: Produto): string {
  const n = estoqueDoProduto(p);
  if (n === null) return 'Estoque ilimitado';
  return n <= 0 ? 'Esgotado' : `Estoque: ${n}`;
}

/** The product card as Discord shows it, in the owner's order. */
export function PreviaCartao({ produto, comp, cartao, nomeBot, canal, edicao }: Props) {
  const grande = segura(cartao.imagemUrl);
  const canto = segura(cartao.thumbnailUrl);
  const nome = nomeBot.trim() === '' ? 'Bot' : nomeBot;
  const grupos = agruparPrevia(cartao.itens, (x) => !(edicao && x.tipo === 'foto' && !grande));

  const parte = (x: ItemCartao, i: number): ComponentChildren => {
    switch (x.tipo) {
      case 'titulo':
        return (
          <TextoDiscord
            key={i}
            texto={`## ${emojiUnicode(comp.emoji)}${comp.nome.trim() || 'Sem nome'}`}
          />
        );
      case 'descricao':
        return (
          <TextoDiscord key={i} texto={comp.descricao.trim() || '`Não configurado ainda...`'} />
        );
      case 'preco':
        return <TextoDiscord key={i} texto={`\`💰\` **Preço:** \`${textoDoPreco(produto)}\``} />;
      case 'foto':
        return grande ? (
          <img key={i} class="dc-imagem-grande" src={grande} alt="" referrerpolicy="no-referrer" />
        ) : null;
      default:
        return <BlocoPrevia key={i} b={x as Bloco} />;
    }
  };
  const botao = (x: ItemCartao, i: number): ComponentChildren => {
    if (x.tipo === 'comprar')
      return (
        <span key={i} class="dc-botao dc-success">
          🛒 <span>Comprar</span>
        </span>
      );
    if (x.tipo === 'estoque')
      return (
        <span key={i} class="dc-botao dc-secondary dc-desativado">
          <span>{textoEstoque(produto)}</span>
        </span>
      );
    if (x.tipo === 'botoes')
      return x.botoes.map((b, j) => (
        <span
          key={`${i}-${j}`}
          class={`dc-botao dc-secondary${b.estilo_botao === 'desativado' ? ' dc-desativado' : ''}`}
        >
          {b.emoji && !b.emoji.includes('<') ? `${b.emoji} ` : null}
          <span>{b.rotulo.trim() || 'Botão'}</span>
        </span>
      ));
    return null;
  };

  return (
    <div class="dc-previa" data-guia="previa-cartao">
      <div class="dc-janela">
        <div class="dc-janela-topo">
          <span aria-hidden="true">#</span> {canal}
        </div>
        <div class="dc-entrada">
          <div class="dc-avatar" aria-hidden="true">
            {nome.charAt(0).toUpperCase()}
          </div>
          <div class="dc-corpo">
            <div class="dc-cabeca">
              <span class="dc-nome">{nome}</span>
              <span class="dc-app">APP</span>
              <span class="dc-hora">Hoje às {hora(new Date())}</span>
            </div>
            <div class="dc-cartao" style={{ borderLeftColor: cartao.embedCor || COR_CARTAO }}>
              {grupos.map((g, i) =>
                g.tipo === 'cabecalho' ? (
                  <div key={i} class="dc-cartao-topo">
                    <div>{g.itens.map(parte)}</div>
                    {canto ? (
                      <img class="dc-miniatura" src={canto} alt="" referrerpolicy="no-referrer" />
                    ) : null}
                  </div>
                ) : g.tipo === 'botoes' ? (
                  <div key={i} class="dc-botoes">
                    {g.itens.map(botao)}
                  </div>
                ) : (
                  parte(g.item, i)
                ),
              )}
              <div class="md-pequeno dc-rodape">{`🔒 Compre com segurança · ${nome}`}</div>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}

function BlocoPrevia({ b }: { b: Bloco }) {
  switch (b.tipo) {
    case 'texto':
      return <TextoDiscord texto={b.conteudo} />;
    case 'separador':
      return <div class={`dc-separador dc-espaco-${b.espaco}`}>{b.divisor ? <hr /> : null}</div>;
    case 'imagens': {
      const urls = b.urls
        .map(segura)
        .filter((u): u is string => u !== null)
        .slice(0, 4);
      return urls.length ? (
        <div class={`dc-galeria dc-galeria-${urls.length}`}>
          {urls.map((u, i) => (
            <img key={i} class="dc-imagem" src={u} alt="" referrerpolicy="no-referrer" />
          ))}
        </div>
      ) : null;
    }
    default:
      return null;
  }
}
