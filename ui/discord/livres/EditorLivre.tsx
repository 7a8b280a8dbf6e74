/**
 * The editor of one free message: numbered steps beside a fixed preview, and the
 * action bar (delete, save, publish or update in Discord).
 */
import type { ComponentChildren } from 'preact';
import { useId, useState } from 'preact/hooks';
import { useConsulta } from '../../core';
import { LinhaStatus, tempoRelativo, useAcao } from '../../kit';
import { CampoCor } from '../mensagem/CampoCor';
import { CampoImagem } from '../mensagem/CampoImagem';
import { CampoTexto } from '../mensagem/CampoTexto';
import { EditorBlocos } from '../mensagem/EditorBlocos';
import { EscolhaFormato } from '../mensagem/EscolhaFormato';
import { LIMITES_MENSAGEM_LIVRE } from '../mensagem/modelo';
import { PreviaMensagem } from '../mensagem/Previa';
import { SeletorCanal, useCanais } from '../mensagem/SeletorCanal';
import { SeletorEmoji } from '../mensagem/SeletorEmoji';
import { useArrastePonteiro } from '../mensagem/useArrastePonteiro';
import { CONSULTA_DA_FONTE } from './consultas';
import { apagarLivre, publicarLivre, relerBiblioteca, salvarLivre } from './escritas';
import {
  ACOES,
  ESTILOS,
  MAX_BOTOES_MENSAGEM,
  MAX_CAMPOS,
  escreverTitulo,
  lerTitulo,
  novoBotaoMensagem,
  passos,
  validarMensagem,
  type BotaoMensagem,
  type EstiloMensagem,
  type Fonte,
  type MensagemLivre,
  type TipoMensagem,
} from './livres';

const PLACEHOLDER_TEXTO =
  '## Um título\nEscreva a mensagem aqui. A barrinha faz negrito, título, lista…';
const TEXTO_SEM_CONFIRMACAO =
  'Pedido enviado, mas o bot ainda não confirmou. A mensagem sai assim que ele puder.';

interface Props {
  fonte: Fonte;
  assinatura: string;
  nomeBot: string;
  mensagem: MensagemLivre;
  /** Back to the list, with a success text to show there. */
  aoVoltar: (aviso?: string) => void;
}

function Passo({
  n,
  titulo,
  children,
}: {
  n: number;
  titulo: string;
  children: ComponentChildren;
}) {
  const id = useId();
  return (
    <section class="passo-livre" aria-labelledby={id}>
      <h3 class="passo-titulo" id={id}>
        <span class="passo-numero">{n}</span> {titulo}
      </h3>
      {children}
    </section>
  );
}

export function EditorLivre({ fonte, assinatura, nomeBot, mensagem, aoVoltar }: Props) {
  const lista = useConsulta(CONSULTA_DA_FONTE[fonte], [assinatura]);
  const canais = useCanais(assinatura);
  const [m, setM] = useState<MensagemLivre>(mensagem);
  const [apagando, setApagando] = useState(false);
  const acao = useAcao();
  const aviso = useAcao();
  const id = useId();
  const mudar = (d: Partial<MensagemLivre>) => setM((atual) => ({ ...atual, ...d }));
  const p = passos(m.tipo, m.botoes.length);
  const publicada = m.publicadaEm !== null;

  /** Validates and saves; the form becomes the saved copy. */
  const salvar = async (): Promise<MensagemLivre> => {
    const antes = lista.dados ?? { version: undefined, mensagens: [] };
    const { mensagem: salva } = await salvarLivre(fonte, assinatura, m, antes);
    if (!salva) throw new Error('Salvei, mas não achei a mensagem na lista. Abra de novo.');
    setM(salva);
    return salva;
  };

  const botaoSalvar = () => {
    const problema = validarMensagem(m);
    if (problema) return acao.falhar(problema);
    void acao.rodar(salvar, 'Rascunho salvo.');
  };

  const botaoPublicar = () => {
    const problema = validarMensagem(m);
    if (problema) return acao.falhar(problema);
    const canal = m.canalId;
    if (!canal) return;
    let texto = publicada ? 'Mensagem atualizada no Discord.' : 'Publicada no Discord.';
    void acao
      .rodar(async () => {
        const salva = await salvar();
        if (!salva.id) return;
        const desfecho = await publicarLivre(fonte, assinatura, salva.id, canal);
        if (desfecho === 'sem-confirmacao') texto = TEXTO_SEM_CONFIRMACAO;
        const relida = await lerDepois(salva.id);
        if (relida) setM(relida);
      })
      .then((ok) => {
        if (ok) void aviso.rodar(() => Promise.resolve(), texto);
      });
  };

  const lerDepois = async (idMensagem: string) => {
    const r = await relerBiblioteca(fonte, assinatura).catch(() => undefined);
    return r?.mensagens.find((x) => x.id === idMensagem) ?? null;
  };

  const apagar = () => {
    const alvo = m.id;
    if (!alvo) return;
    void acao
      .rodar(() => apagarLivre(fonte, assinatura, alvo, lista.dados?.version))
      .then((ok) => {
        if (ok) aoVoltar('Apagada da biblioteca.');
        else setApagando(false);
      });
  };

  const canalNome = canais?.find((c) => c.id === m.canalId)?.nome ?? 'geral';
  const botoesPrevia = m.botoes.map((b) => ({
    rotulo: b.rotulo,
    emoji: b.emoji === '' ? null : b.emoji,
    estilo: b.acao === 'link' ? 'secondary' : b.estilo,
    desativado: b.acao === 'desativado',
  }));

  return (
    <div class="pagina livres editor-livre">
      <div class="editor-livre-topo">
        <button type="button" class="botao" onClick={() => aoVoltar()}>
          ← Mensagens
        </button>
        <input
          class="campo editor-livre-nome"
          type="text"
          aria-label="Nome da mensagem"
          maxLength={80}
          value={m.nome}
          onInput={(e) => mudar({ nome: e.currentTarget.value })}
        />
      </div>
      <div class="editor-livre-colunas">
        <div class="editor-livre-form">
          <Passo n={1} titulo="Formato">
            <EscolhaFormato
              contexto="livre"
              valor={m.tipo}
              aoEscolher={(tipo) => mudar({ tipo: tipo as TipoMensagem })}
            />
          </Passo>
          <Passo n={2} titulo="Texto">
            <PassoTexto m={m} mudar={mudar} assinatura={assinatura} />
          </Passo>
          {m.tipo === 'componentsv2' ? (
            <Passo n={3} titulo="Blocos do cartão">
              <EditorBlocos
                blocos={m.blocos}
                aoMudar={(blocos) => mudar({ blocos })}
                limites={LIMITES_MENSAGEM_LIVRE}
                comResposta={false}
                assinatura={assinatura}
              />
            </Passo>
          ) : m.tipo === 'embed' ? (
            <Passo n={3} titulo="Campos">
              <PassoCampos m={m} mudar={mudar} />
            </Passo>
          ) : null}
          {p.botoes !== null ? (
            <Passo n={p.botoes} titulo="Botões">
              {m.tipo === 'componentsv2' ? (
                <p class="campo-dica">
                  No cartão, os botões entram pelos blocos (passo 3). Estes ficam no fim; tire pra
                  usar só os blocos.
                </p>
              ) : null}
              <PassoBotoes fonte={fonte} m={m} mudar={mudar} assinatura={assinatura} />
            </Passo>
          ) : null}
          <Passo n={p.publicar} titulo="Onde publicar">
            <SeletorCanal
              id={`${id}-canal`}
              valor={m.canalId ?? ''}
              aoMudar={(c) => mudar({ canalId: c === '' ? null : c })}
              rotulo="Canal onde publicar"
              vazio="Escolha o canal"
              assinatura={assinatura}
            />
            {m.publicadaEm ? (
              <p class="campo-dica">
                {`Publicada ${tempoRelativo(m.publicadaEm)}. Salvar sozinho não muda a mensagem que já está no Discord — clique em Atualizar.`}
              </p>
            ) : null}
          </Passo>
        </div>
        <div class="editor-livre-previa">
          <h3 class="passo-titulo">Prévia</h3>
          {m.tipo === 'componentsv2' ? (
            <PreviaMensagem
              nomeBot={nomeBot}
              canal={canalNome}
              cartao={{ cor: m.cor, texto: m.conteudo, blocos: m.blocos, botoes: botoesPrevia }}
            />
          ) : m.tipo === 'embed' ? (
            <PreviaMensagem
              nomeBot={nomeBot}
              canal={canalNome}
              conteudo={m.conteudo}
              embed={{
                cor: m.cor,
                autor: m.autor,
                titulo: m.titulo,
                descricao: m.descricao,
                campos: m.campos.map((c) => ({ nome: c.nome, valor: c.valor, inline: c.emLinha })),
                miniatura: m.miniaturaUrl,
                imagem: m.imagemUrl,
                rodape: m.rodape,
              }}
              botoes={botoesPrevia}
            />
          ) : (
            <PreviaMensagem
              nomeBot={nomeBot}
              canal={canalNome}
              conteudo={m.conteudo}
              botoes={botoesPrevia}
            />
          )}
        </div>
      </div>
      <div class="barra-livre">
        {m.id !== null ? (
          apagando ? (
            <>
              <button
                type="button"
                class="botao botao-perigo"
                disabled={acao.ocupado}
                onClick={apagar}
              >
                Apagar mesmo
              </button>
              <button
                type="button"
                class="botao"
                disabled={acao.ocupado}
                onClick={() => setApagando(false)}
              >
                Não
              </button>
            </>
          ) : (
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => setApagando(true)}
            >
              Apagar
            </button>
          )
        ) : null}
        <span class="barra-livre-espaco" />
        <button type="button" class="botao" disabled={acao.ocupado} onClick={botaoSalvar}>
          Salvar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={acao.ocupado || !m.canalId}
          aria-busy={acao.ocupado}
          onClick={botaoPublicar}
        >
          {publicada ? 'Atualizar no Discord' : 'Publicar'}
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso ?? aviso.sucesso} />
    </div>
  );
}

function PassoTexto({
  m,
  mudar,
  assinatura,
}: {
  m: MensagemLivre;
  mudar: (d: Partial<MensagemLivre>) => void;
  assinatura: string;
}) {
  const id = useId();
  if (m.tipo === 'componentsv2') {
    const t = lerTitulo(m.conteudo);
    const trocar = (d: Partial<typeof t>) => mudar({ conteudo: escreverTitulo({ ...t, ...d }) });
    return (
      <div class="passo-campos">
        <label class="campo-rotulo" for={`${id}-titulo`}>
          Título
        </label>
        <div class="linha-campos">
          <SeletorEmoji
            valor={t.emoji === '' ? null : t.emoji}
            rotulo="Emoji do título"
            assinatura={assinatura}
            aoEscolher={(emoji) => trocar({ emoji })}
          />
          <input
            id={`${id}-titulo`}
            class="campo"
            type="text"
            maxLength={200}
            placeholder="Ex.: Regras do servidor"
            value={t.titulo}
            onInput={(e) => trocar({ titulo: e.currentTarget.value })}
          />
          <CampoCor valor={m.cor} aoMudar={(cor) => mudar({ cor })} rotulo="Cor da faixa" />
        </div>
        <span class="campo-rotulo">Descrição</span>
        <CampoTexto
          rotulo="Descrição"
          valor={t.corpo}
          placeholder="Escreva a mensagem aqui. A barrinha faz negrito, lista, citação…"
          aoMudar={(corpo) => trocar({ corpo })}
        />
      </div>
    );
  }
  if (m.tipo === 'normal') {
    return (
      <div class="passo-campos">
        <span class="campo-rotulo">Texto</span>
        <CampoTexto
          rotulo="Texto"
          valor={m.conteudo}
          alturaMinima={120}
          placeholder={PLACEHOLDER_TEXTO}
          aoMudar={(conteudo) => mudar({ conteudo })}
        />
      </div>
    );
  }
  return (
    <div class="passo-campos">
      <div class="linha-campos">
        <span class="campo-rotulo">Texto fora do embed (opcional)</span>
        <CampoCor valor={m.cor} aoMudar={(cor) => mudar({ cor })} rotulo="Cor" />
      </div>
      <CampoTexto
        rotulo="Texto fora do embed (opcional)"
        valor={m.conteudo}
        alturaMinima={70}
        placeholder={PLACEHOLDER_TEXTO}
        aoMudar={(conteudo) => mudar({ conteudo })}
      />
      <label class="campo-rotulo" for={`${id}-autor`}>
        Autor (linha pequena em cima)
      </label>
      <input
        id={`${id}-autor`}
        class="campo"
        type="text"
        maxLength={256}
        value={m.autor}
        onInput={(e) => mudar({ autor: e.currentTarget.value })}
      />
      <label class="campo-rotulo" for={`${id}-titulo`}>
        Título
      </label>
      <input
        id={`${id}-titulo`}
        class="campo"
        type="text"
        maxLength={256}
        value={m.titulo}
        onInput={(e) => mudar({ titulo: e.currentTarget.value })}
      />
      <label class="campo-rotulo" for={`${id}-descricao`}>
        Descrição
      </label>
      <textarea
        id={`${id}-descricao`}
        class="campo"
        maxLength={4000}
        rows={5}
        value={m.descricao}
        onInput={(e) => mudar({ descricao: e.currentTarget.value })}
      />
      <p class="campo-dica">
        **negrito**, *itálico*, __sublinhado__, # título, &gt; citação, - lista
      </p>
      <span class="campo-rotulo">Imagem grande</span>
      <CampoImagem
        valor={m.imagemUrl}
        aoMudar={(imagemUrl) => mudar({ imagemUrl })}
        rotulo="Imagem grande"
        assinatura={assinatura}
      />
      <span class="campo-rotulo">Imagem pequena (canto)</span>
      <CampoImagem
        valor={m.miniaturaUrl}
        aoMudar={(miniaturaUrl) => mudar({ miniaturaUrl })}
        rotulo="Imagem pequena (canto)"
        assinatura={assinatura}
      />
      <label class="campo-rotulo" for={`${id}-rodape`}>
        Rodapé
      </label>
      <input
        id={`${id}-rodape`}
        class="campo"
        type="text"
        maxLength={2048}
        value={m.rodape}
        onInput={(e) => mudar({ rodape: e.currentTarget.value })}
      />
    </div>
  );
}

function PassoCampos({
  m,
  mudar,
}: {
  m: MensagemLivre;
  mudar: (d: Partial<MensagemLivre>) => void;
}) {
  const trocar = (i: number, d: Partial<MensagemLivre['campos'][number]>) =>
    mudar({ campos: m.campos.map((c, k) => (k === i ? { ...c, ...d } : c)) });
  return (
    <div class="passo-campos">
      <ol class="campos-embed">
        {m.campos.map((c, i) => (
          <li key={i} class="campo-embed">
            <div class="linha-campos">
              <input
                class="campo"
                type="text"
                aria-label="Nome"
                placeholder="Nome"
                maxLength={256}
                value={c.nome}
                onInput={(e) => trocar(i, { nome: e.currentTarget.value })}
              />
              <label class="campo-embed-linha">
                <input
                  type="checkbox"
                  checked={c.emLinha}
                  onChange={(e) => trocar(i, { emLinha: e.currentTarget.checked })}
                />
                {' lado a lado'}
              </label>
              <button
                type="button"
                class="botao botao-icone"
                aria-label="Tirar campo"
                title="Tirar campo"
                onClick={() => mudar({ campos: m.campos.filter((_, k) => k !== i) })}
              >
                ×
              </button>
            </div>
            <textarea
              class="campo"
              aria-label="Valor"
              placeholder="Valor"
              maxLength={1024}
              rows={2}
              value={c.valor}
              onInput={(e) => trocar(i, { valor: e.currentTarget.value })}
            />
          </li>
        ))}
      </ol>
      <button
        type="button"
        class="botao"
        disabled={m.campos.length >= MAX_CAMPOS}
        onClick={() =>
          mudar({ campos: [...m.campos, { nome: 'Campo', valor: 'Valor', emLinha: false }] })
        }
      >
        + Campo
      </button>
    </div>
  );
}

function PassoBotoes({
  fonte,
  m,
  mudar,
  assinatura,
}: {
  fonte: Fonte;
  m: MensagemLivre;
  mudar: (d: Partial<MensagemLivre>) => void;
  assinatura: string;
}) {
  const arraste = useArrastePonteiro({
    quantidade: m.botoes.length,
    aoMover: (de, para) => {
      const lista = [...m.botoes];
      const [b] = lista.splice(de, 1);
      if (b) lista.splice(para, 0, b);
      mudar({ botoes: lista });
    },
  });
  const trocar = (i: number, d: Partial<BotaoMensagem>) =>
    mudar({ botoes: m.botoes.map((b, k) => (k === i ? { ...b, ...d } : b)) });
  const acoes = ACOES[fonte];
  return (
    <div class="passo-campos">
      <ol class="botoes-livre">
        {m.botoes.map((b, i) => (
          <li key={i} ref={arraste.linha(i)} class="botao-livre">
            <div class="linha-campos">
              <button
                type="button"
                class="alca"
                aria-label={`Mover o ${i + 1}º botão (setas pra cima e pra baixo)`}
                title="Segure e arraste"
                {...arraste.alca(i)}
              >
                ⠿
              </button>
              <input
                class="campo"
                type="text"
                aria-label="Texto"
                placeholder="Texto"
                maxLength={80}
                value={b.rotulo}
                onInput={(e) => trocar(i, { rotulo: e.currentTarget.value })}
              />
              <SeletorEmoji
                valor={b.emoji === '' ? null : b.emoji}
                rotulo="Emoji do botão"
                assinatura={assinatura}
                aoEscolher={(emoji) => trocar(i, { emoji })}
              />
              <select
                aria-label="Cor do botão"
                value={b.estilo}
                onChange={(e) => trocar(i, { estilo: e.currentTarget.value as EstiloMensagem })}
              >
                {ESTILOS.map((s) => (
                  <option key={s.valor} value={s.valor}>
                    {s.rotulo}
                  </option>
                ))}
              </select>
              <select
                aria-label="O que o botão faz"
                value={b.acao}
                onChange={(e) => trocar(i, { acao: e.currentTarget.value })}
              >
                {acoes.map((a) => (
                  <option key={a.valor} value={a.valor}>
                    {a.rotulo}
                  </option>
                ))}
                {acoes.some((a) => a.valor === b.acao) ? null : (
                  <option value={b.acao}>{b.acao}</option>
                )}
              </select>
              <button
                type="button"
                class="botao botao-icone"
                aria-label="Tirar botão"
                title="Tirar botão"
                onClick={() => mudar({ botoes: m.botoes.filter((_, k) => k !== i) })}
              >
                ×
              </button>
            </div>
            {b.acao === 'link' ? (
              <input
                class="campo"
                type="url"
                aria-label="Endereço do link"
                placeholder="https://…"
                value={b.destino}
                onInput={(e) => trocar(i, { destino: e.currentTarget.value })}
              />
            ) : null}
          </li>
        ))}
      </ol>
      <div class="linha-campos">
        <button
          type="button"
          class="botao"
          disabled={m.botoes.length >= MAX_BOTOES_MENSAGEM}
          onClick={() => mudar({ botoes: [...m.botoes, novoBotaoMensagem(fonte)] })}
        >
          + Botão
        </button>
        <span class="campo-dica">
          Até 5. Segure ⠿ e arraste pra mudar a ordem. Botão de link é sempre cinza (regra do
          Discord).
        </span>
      </div>
    </div>
  );
}
