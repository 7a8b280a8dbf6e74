import {
  GripVertical,
  Hash,
  Lock,
  Megaphone,
  MessagesSquare,
  Plus,
  Settings,
  Volume2,
} from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { Confirmar, Icone } from '../../kit';
import { useArrastePonteiro } from '../mensagem';
import { DialogoCanal, DialogoCategoria } from './DialogoCanal';
import {
  acessoEfetivo,
  acharCanal,
  adicionarCanal,
  apagarCanal,
  apagarCategoria,
  COR_SEM_COR,
  corLegivel,
  linhasDeCanais,
  marcarPainel,
  moverCanal,
  moverCategoria,
  novaCategoria,
  novoCanal,
  novoId,
  trocarCanal,
  trocarCategoria,
  veCanal,
  ve,
  type CanalModelo,
  type CategoriaModelo,
  type ModeloServidor,
  type TipoCanalModelo,
  type Visao,
} from './modelo';

interface Props {
  modelo: ModeloServidor;
  mudar: (m: ModeloServidor) => void;
  servidor: string;
  /** The verification panel as the panel channel shows it. */
  painel: { titulo: string; descricao: string; botao: string; cor: string };
}

type Edicao =
  | { tipo: 'canal'; canal: CanalModelo; categoria: CategoriaModelo | null; novo: boolean }
  | { tipo: 'categoria'; categoria: CategoriaModelo; novo: boolean }
  | { tipo: 'apagar-canal'; id: string }
  | { tipo: 'apagar-categoria'; id: string };

const ICONES: Record<TipoCanalModelo, typeof Hash> = {
  texto: Hash,
  voz: Volume2,
  forum: MessagesSquare,
  anuncios: Megaphone,
  palco: Volume2,
};

function valorVisao(v: Visao): string {
  return v.tipo === 'cargo' ? `cargo:${v.id}` : v.tipo;
}

function lerVisao(s: string): Visao {
  if (s.startsWith('cargo:')) return { tipo: 'cargo', id: s.slice(6) };
  return s === 'sem-cargo' ? { tipo: 'sem-cargo' } : { tipo: 'dono' };
}

/**
 * The "Servidor" tab: a Discord-like view of the template. Channels drag in one
 * flat list (a channel belongs to the category header above it), categories drag
 * as blocks; the arrow keys on a handle move one place.
 */
export function EditorCanais({ modelo, mudar, servidor, painel }: Props) {
  const [visao, setVisao] = useState<Visao>({ tipo: 'dono' });
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const [edicao, setEdicao] = useState<Edicao | null>(null);
  const [menu, setMenu] = useState(false);
  const idVisao = useId();
  const linhas = linhasDeCanais(modelo);
  const arrasteCanais = useArrastePonteiro({
    quantidade: linhas.length,
    aoMover: (de, para) => mudar(moverCanal(modelo, de, para)),
  });
  const arrasteCategorias = useArrastePonteiro({
    quantidade: modelo.categorias.length,
    aoMover: (de, para) => mudar(moverCategoria(modelo, de, para)),
  });
  // Unknown role after a delete: back to the owner's view.
  const visaoValida =
    visao.tipo === 'cargo' && !modelo.cargos.some((c) => c.id === visao.id)
      ? ({ tipo: 'dono' } as const)
      : visao;
  const selecionado = escolhido ? acharCanal(modelo, escolhido) : null;
  const temPainel = linhas.some((l) => l.tipo === 'canal' && l.canal.painel);

  const criarCanal = (categoria: CategoriaModelo | null, tipo: TipoCanalModelo = 'texto') =>
    setEdicao({
      tipo: 'canal',
      canal: novoCanal(novoId(), tipo, categoria !== null),
      categoria,
      novo: true,
    });

  const visivel = (l: (typeof linhas)[number]): boolean =>
    l.tipo === 'categoria'
      ? ve(visaoValida, l.categoria.cargos_que_veem, modelo.cargos)
      : veCanal(modelo, visaoValida, l.canal, l.categoria);

  // Among categories only, the index of each header (for the block drag).
  let indiceCategoria = -1;

  return (
    <div class="md-servidor">
      <div class="md-topo">
        <p class="md-dica">
          Funciona como no Discord: arraste canais e categorias, passe o mouse e clique na
          engrenagem pra editar, e clique no nome do servidor pra criar.
        </p>
        <label class="md-ver-como" for={idVisao}>
          Ver como
          <select
            id={idVisao}
            data-guia="modelo-ver-como"
            value={valorVisao(visaoValida)}
            onChange={(e) => setVisao(lerVisao(e.currentTarget.value))}
          >
            <option value="dono">Dono (vê tudo)</option>
            <option value="sem-cargo">Quem acabou de entrar (sem cargo)</option>
            {modelo.cargos.map((c) => (
              <option key={c.id} value={`cargo:${c.id}`}>
                {c.nome}
              </option>
            ))}
          </select>
        </label>
      </div>
      <div class="md-discord">
        <div class="md-trilho" aria-hidden="true">
          <span class="md-trilho-icone">{servidor.slice(0, 1).toUpperCase()}</span>
        </div>
        <nav class="md-canais" aria-label="Canais do modelo">
          <div class="md-nome-servidor">
            <button
              type="button"
              class="md-servidor-botao"
              aria-expanded={menu}
              data-guia="modelo-criar"
              onClick={() => setMenu(!menu)}
            >
              {servidor}
              <Icone icone={Plus} tamanho={14} />
            </button>
            {menu ? (
              <div class="md-menu">
                <button
                  type="button"
                  onClick={() => {
                    setMenu(false);
                    criarCanal(null);
                  }}
                >
                  Criar canal
                </button>
                <button
                  type="button"
                  onClick={() => {
                    setMenu(false);
                    setEdicao({
                      tipo: 'categoria',
                      categoria: novaCategoria(novoId()),
                      novo: true,
                    });
                  }}
                >
                  Criar categoria
                </button>
              </div>
            ) : null}
          </div>
          <ul class="md-lista" data-guia="modelo-canais">
            {linhas.map((l, i) => {
              const oculto = !visivel(l);
              if (l.tipo === 'categoria') {
                const ic = (indiceCategoria += 1);
                const k = l.categoria;
                return (
                  <li
                    key={k.id}
                    ref={(el) => {
                      arrasteCanais.linha(i)(el);
                      arrasteCategorias.linha(ic)(el);
                    }}
                    class={oculto ? 'md-categoria md-oculto' : 'md-categoria'}
                    data-categoria={k.nome}
                    hidden={oculto}
                  >
                    <button
                      type="button"
                      class="md-alca"
                      aria-label={`Mover a categoria ${k.nome}`}
                      {...arrasteCategorias.alca(ic)}
                    >
                      <Icone icone={GripVertical} tamanho={14} />
                    </button>
                    <span class="md-categoria-nome">{k.nome}</span>
                    {k.cargos_que_veem !== null ? <Icone icone={Lock} tamanho={12} /> : null}
                    <button
                      type="button"
                      class="md-mini"
                      aria-label={`Criar canal em ${k.nome}`}
                      onClick={() => criarCanal(k)}
                    >
                      <Icone icone={Plus} tamanho={14} />
                    </button>
                    <button
                      type="button"
                      class="md-mini"
                      aria-label={`Editar a categoria ${k.nome}`}
                      onClick={() => setEdicao({ tipo: 'categoria', categoria: k, novo: false })}
                    >
                      <Icone icone={Settings} tamanho={14} />
                    </button>
                  </li>
                );
              }
              const c = l.canal;
              const acesso = acessoEfetivo(c, l.categoria);
              return (
                <li
                  key={c.id}
                  ref={arrasteCanais.linha(i)}
                  class={escolhido === c.id ? 'md-canal escolhido' : 'md-canal'}
                  data-canal={c.nome}
                  hidden={oculto}
                >
                  <button
                    type="button"
                    class="md-alca"
                    aria-label={`Mover o canal ${c.nome}`}
                    {...arrasteCanais.alca(i)}
                  >
                    <Icone icone={GripVertical} tamanho={14} />
                  </button>
                  <button
                    type="button"
                    class="md-canal-nome"
                    aria-pressed={escolhido === c.id}
                    onClick={() => setEscolhido(c.id)}
                  >
                    <Icone icone={ICONES[c.tipo]} tamanho={16} />
                    <span>{c.nome}</span>
                    {acesso.cargos_que_veem !== null ? <Icone icone={Lock} tamanho={12} /> : null}
                  </button>
                  <button
                    type="button"
                    class="md-mini"
                    aria-label={`Editar o canal ${c.nome}`}
                    onClick={() =>
                      setEdicao({ tipo: 'canal', canal: c, categoria: l.categoria, novo: false })
                    }
                  >
                    <Icone icone={Settings} tamanho={14} />
                  </button>
                </li>
              );
            })}
          </ul>
        </nav>
        <section class="md-conversa" aria-label="Conversa de exemplo">
          {selecionado ? (
            <>
              <header class="md-conversa-topo">
                <Icone icone={ICONES[selecionado.canal.tipo]} tamanho={18} />
                <strong>{selecionado.canal.nome}</strong>
                {selecionado.canal.topico ? (
                  <span class="md-dica">{selecionado.canal.topico}</span>
                ) : null}
              </header>
              {selecionado.canal.painel ? (
                <div class="md-painel-previa" style={{ '--md-cor': painel.cor }}>
                  <strong>{painel.titulo}</strong>
                  <p>{painel.descricao}</p>
                  <span class="md-painel-botao">{painel.botao}</span>
                </div>
              ) : (
                <div class="md-mensagens">
                  <p>
                    <strong>membro</strong> Bom dia, pessoal!
                  </p>
                  <p>
                    <strong>staff</strong> Bom dia! Qualquer dúvida, é só chamar.
                  </p>
                  {!temPainel ? <p class="md-dica">O painel de verificação vai aqui</p> : null}
                </div>
              )}
              <div class="md-acoes-canal">
                {!selecionado.canal.painel && selecionado.canal.tipo !== 'voz' ? (
                  <button
                    type="button"
                    class="botao"
                    onClick={() => mudar(marcarPainel(modelo, selecionado.canal.id))}
                  >
                    Usar como canal do painel
                  </button>
                ) : null}
              </div>
            </>
          ) : (
            <p class="md-dica">Clique num canal ou categoria pra ajustar.</p>
          )}
        </section>
        <aside class="md-membros" aria-label="Membros de exemplo">
          {modelo.cargos
            .filter((c) => c.separado)
            .map((c) => (
              <div key={c.id} class="md-grupo">
                <span class="md-grupo-nome">{`${c.nome} — 1`}</span>
                <span class="md-membro" style={{ color: corLegivel(c.cor ?? COR_SEM_COR) }}>
                  {c.nome.toLowerCase()}
                </span>
              </div>
            ))}
          <div class="md-grupo">
            <span class="md-grupo-nome">Online — 2</span>
            <span class="md-membro">membro</span>
            <span class="md-membro">{servidor.toLowerCase()}-bot</span>
          </div>
        </aside>
      </div>

      {edicao?.tipo === 'canal' ? (
        <DialogoCanal
          modelo={modelo}
          inicial={edicao.canal}
          categoria={edicao.categoria}
          novo={edicao.novo}
          aoFechar={() => setEdicao(null)}
          aoApagar={() => setEdicao({ tipo: 'apagar-canal', id: edicao.canal.id })}
          aoConfirmar={(canal) => {
            mudar(
              edicao.novo
                ? adicionarCanal(modelo, canal, edicao.categoria?.id ?? null)
                : trocarCanal(modelo, canal),
            );
            setEscolhido(canal.id);
            setEdicao(null);
          }}
        />
      ) : null}
      {edicao?.tipo === 'categoria' ? (
        <DialogoCategoria
          modelo={modelo}
          inicial={edicao.categoria}
          novo={edicao.novo}
          aoFechar={() => setEdicao(null)}
          aoApagar={() => setEdicao({ tipo: 'apagar-categoria', id: edicao.categoria.id })}
          aoConfirmar={(k) => {
            mudar(
              edicao.novo
                ? { ...modelo, categorias: [...modelo.categorias, k] }
                : trocarCategoria(modelo, k),
            );
            setEdicao(null);
          }}
        />
      ) : null}
      {edicao?.tipo === 'apagar-canal' ? (
        <Confirmar
          titulo="Apagar o canal?"
          rotuloConfirmar="Apagar"
          perigo
          aoFechar={() => setEdicao(null)}
          aoConfirmar={() => {
            mudar(apagarCanal(modelo, edicao.id));
            if (escolhido === edicao.id) setEscolhido(null);
          }}
        />
      ) : null}
      {edicao?.tipo === 'apagar-categoria' ? (
        <Confirmar
          titulo="Apagar a categoria? Os canais ficam sem categoria."
          rotuloConfirmar="Apagar"
          perigo
          aoFechar={() => setEdicao(null)}
          aoConfirmar={() => mudar(apagarCategoria(modelo, edicao.id))}
        />
      ) : null}
    </div>
  );
}
