/**
 * The purchase step list, the step editor and the step preview. The list is
 * used by the store's part windows, the Robux part windows, the terms pages and
 * (one step, through `PassoUnico`) by other records such as the ticket terms.
 */
import { Pencil } from 'lucide-preact';
import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import { CampoLinhaEmoji, CampoTexto, PreviaFormulario, PreviaMensagem } from '../../discord';
import { Dobra, LinhaStatus, mensagemDeErro, useAcao, type Acao } from '../../kit';
import { PASSO_FIXO, type CampoPasso, type Passo } from './passos';
import { ehPassoTermos, modeloPrevia } from './previa';
import { objetoAposEdicao, passoEditado, rotuloDoCampo, secoesDoPasso } from './regras';
import './mensagens.css';

export const MAX_TERMOS = 4000;

/** The extra terms text field a terms step edits beside its texts. */
export interface CampoTermos {
  texto: string;
  dica: string;
  placeholder: string;
  /** Saves the terms text; `inicial` is the text the edit began with. Resolves when stored. */
  salvar: (texto: string, inicial: string) => Promise<void>;
}

export interface TextosSalvar {
  salvo: string;
  padrao: string;
}

export const TEXTOS_LISTA: TextosSalvar = {
  salvo: 'Passo salvo. O bot aplica em alguns segundos.',
  padrao: 'Passo de volta ao texto padrão.',
};

export const TEXTOS_UNICO: TextosSalvar = {
  salvo: 'Salvo. O bot aplica em alguns segundos.',
  padrao: 'De volta ao texto padrão.',
};

/**
 * Saves a step's whole stored object. `depoisDeOutraEscrita` is set when the
 * terms text was written first, so the step save re-reads before writing.
 */
export type SalvarPasso = (
  passo: Passo,
  campos: Record<string, string>,
  inicio: Record<string, string>,
  depoisDeOutraEscrita: boolean,
) => Promise<void>;

export function PreviaPasso({
  passo,
  valores,
  nomeBot,
  termos,
  cor,
}: {
  passo: Passo;
  valores: Record<string, string>;
  nomeBot: string;
  termos?: string | undefined;
  cor?: string | null;
}) {
  const m = modeloPrevia(passo, valores, {
    cor: cor ?? null,
    ...(termos !== undefined ? { termos } : {}),
  });
  return m.tipo === 'formulario' ? (
    <PreviaFormulario nomeBot={nomeBot} titulo={m.titulo} campos={m.campos} />
  ) : (
    <PreviaMensagem nomeBot={nomeBot} canal={m.canal} cartao={m.cartao} />
  );
}

function Campo({
  campo,
  valor,
  aoMudar,
  soComuns,
}: {
  campo: CampoPasso;
  valor: string;
  aoMudar: (v: string) => void;
  soComuns: boolean;
}) {
  const id = useId();
  const rotulo = rotuloDoCampo(campo);
  return (
    <div class="passo-campo">
      <label for={id}>{rotulo}</label>
      {campo.longo ? (
        <CampoTexto
          id={id}
          rotulo={rotulo}
          valor={valor}
          aoMudar={aoMudar}
          maximo={campo.maximo}
          placeholder={campo.padrao}
          alturaMinima={80}
        />
      ) : (
        <CampoLinhaEmoji
          id={id}
          rotulo={rotulo}
          valor={valor}
          aoMudar={aoMudar}
          maximo={campo.maximo}
          placeholder={campo.padrao}
          soComuns={soComuns}
        />
      )}
    </div>
  );
}

function CampoTermosTexto({
  termos,
  valor,
  aoMudar,
}: {
  termos: CampoTermos;
  valor: string;
  aoMudar: (v: string) => void;
}) {
  const id = useId();
  return (
    <div class="passo-campo">
      <label for={id}>Texto dos termos</label>
      <CampoTexto
        id={id}
        rotulo="Texto dos termos"
        valor={valor}
        aoMudar={aoMudar}
        maximo={MAX_TERMOS}
        placeholder={termos.placeholder}
      />
      <p class="passo-dica">{termos.dica}</p>
    </div>
  );
}

interface PropsEditor {
  passo: Passo;
  guardados: Record<string, string>;
  nomeBot: string;
  cor?: string | null;
  termos?: CampoTermos | undefined;
  salvar: SalvarPasso;
  textos: TextosSalvar;
  acao: Acao;
  aoFechar: () => void;
}

/** One step's fields beside a live preview; closes after a save that went through. */
export function EditorPasso({
  passo,
  guardados,
  nomeBot,
  cor,
  termos,
  salvar,
  textos,
  acao,
  aoFechar,
}: PropsEditor) {
  const inicial = useMemo(() => {
    const v: Record<string, string> = {};
    for (const c of passo.campos) v[c.chave] = guardados[c.chave] ?? '';
    return v;
    // The editor starts once from what was stored when it opened.
  }, []);
  const inicio = useMemo(() => ({ ...guardados }), []);
  const [valores, setValores] = useState(inicial);
  const [termosInicial] = useState(termos?.texto ?? '');
  const [textoTermos, setTextoTermos] = useState(termosInicial);
  const secoes = secoesDoPasso(passo);

  const gravar = async (campos: Record<string, string>, sucesso: string) => {
    const ok = await acao.rodar(async () => {
      let termosGravados = false;
      if (termos && textoTermos !== termosInicial) {
        await termos.salvar(textoTermos, termosInicial);
        termosGravados = true;
      }
      try {
        await salvar(passo, campos, inicio, termosGravados);
      } catch (e) {
        if (termosGravados)
          throw new Error(`Texto dos termos salvo, mas a mensagem não: ${mensagemDeErro(e)}`, {
            cause: e,
          });
        throw e;
      }
    }, sucesso);
    if (ok) aoFechar();
  };

  return (
    <div class="passo-editor" data-guia={`editor-${passo.id}`}>
      <button type="button" class="botao-link" onClick={aoFechar}>
        Voltar pra prévia (sem salvar)
      </button>
      <div class="passo-editor-colunas">
        <div class="passo-editor-campos">
          {secoes.map((s, i) => (
            <fieldset key={s.nome} class="passo-secao">
              <legend>
                {i + 1}. {s.nome}
              </legend>
              {s.campos.map((c) => (
                <div key={c.chave}>
                  {termos && c.chave === 'notaTexto' ? (
                    <CampoTermosTexto
                      termos={termos}
                      valor={textoTermos}
                      aoMudar={setTextoTermos}
                    />
                  ) : null}
                  <Campo
                    campo={c}
                    valor={valores[c.chave] ?? ''}
                    soComuns={s.nome === 'Botões e menu'}
                    aoMudar={(v) => setValores((x) => ({ ...x, [c.chave]: v }))}
                  />
                </div>
              ))}
            </fieldset>
          ))}
        </div>
        <div class="passo-editor-previa">
          <h4>Prévia</h4>
          <PreviaPasso
            passo={passo}
            valores={valores}
            nomeBot={nomeBot}
            cor={cor ?? null}
            termos={termos ? textoTermos : undefined}
          />
        </div>
      </div>
      <div class="passo-editor-barra">
        <button
          type="button"
          class="botao-secundario"
          disabled={acao.ocupado}
          onClick={() => void gravar({}, textos.padrao)}
        >
          Voltar ao padrão
        </button>
        <span class="passo-editor-espaco" />
        <button type="button" class="botao-secundario" disabled={acao.ocupado} onClick={aoFechar}>
          Cancelar
        </button>
        <button
          type="button"
          class="botao-primario"
          disabled={acao.ocupado}
          onClick={() => void gravar(objetoAposEdicao(guardados, inicial, valores), textos.salvo)}
        >
          {acao.ocupado ? 'Salvando…' : 'Salvar'}
        </button>
      </div>
    </div>
  );
}

export function estadoDoPasso(p: Passo, guardados: Record<string, string>): string {
  if (p.id === PASSO_FIXO) return 'igual em toda loja';
  return passoEditado(guardados, p) ? 'editado por você' : 'texto padrão';
}

export interface PropsLista {
  passos: readonly Passo[];
  /** Stored texts of a step. */
  guardados: (p: Passo) => Record<string, string>;
  nomeBot: string;
  cor?: string | null;
  salvar: SalvarPasso;
  /** The terms text field of a terms step (the list's terms steps only). */
  termos?: CampoTermos | undefined;
  editavel: boolean;
  textos?: TextosSalvar;
  /** The step being edited, so a window can hide the others. */
  aoEditar?: (id: string | null) => void;
}

function LinhaPasso({
  numero,
  passo,
  props,
  editando,
  setEditando,
}: {
  numero: number;
  passo: Passo;
  props: PropsLista;
  editando: boolean;
  setEditando: (v: boolean) => void;
}) {
  const acao = useAcao();
  const guardados = props.guardados(passo);
  const fixo = passo.id === PASSO_FIXO;
  const termos = ehPassoTermos(passo) ? props.termos : undefined;
  // Leaving the editor lands back on the step's preview: the row stays unfolded and the
  // pencil takes the focus back, so the keyboard does not drop to the top of the window.
  const [aberto, setAberto] = useState(false);
  const lapis = useRef<HTMLButtonElement>(null);
  const voltou = useRef(false);
  useEffect(() => {
    if (!editando && voltou.current) {
      voltou.current = false;
      lapis.current?.focus();
    }
  }, [editando]);
  return (
    <li class="passo-linha" data-guia={`passo-${passo.id}`}>
      {editando ? (
        <EditorPasso
          passo={passo}
          guardados={guardados}
          nomeBot={props.nomeBot}
          cor={props.cor ?? null}
          termos={termos}
          salvar={props.salvar}
          textos={props.textos ?? TEXTOS_LISTA}
          acao={acao}
          aoFechar={() => {
            voltou.current = true;
            setEditando(false);
          }}
        />
      ) : (
        <Dobra
          aberto={aberto}
          aoMudar={setAberto}
          cabeca={
            <span class="passo-cabeca">
              <span class="passo-numero">{numero}</span>
              <span class="passo-textos">
                <span class="passo-nome">{passo.nome}</span>
                <span class="passo-estado">
                  {estadoDoPasso(passo, guardados)} · {resumoDoPasso(passo)}
                </span>
              </span>
            </span>
          }
        >
          <div class="passo-corpo">
            <PreviaPasso
              passo={passo}
              valores={fixo ? {} : guardados}
              nomeBot={props.nomeBot}
              cor={props.cor ?? null}
              termos={termos ? termos.texto : undefined}
            />
            {!fixo && props.editavel ? (
              // Icon only: the name says which step, the tooltip says what it does, and a
              // visible caption differing from the name would mislead voice control.
              <button
                type="button"
                ref={lapis}
                class="botao-secundario passo-lapis"
                aria-label={`Editar ${passo.nome}`}
                title="Editar este passo"
                onClick={() => setEditando(true)}
              >
                <Pencil size={16} strokeWidth={1.8} aria-hidden="true" />
              </button>
            ) : null}
          </div>
        </Dobra>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </li>
  );
}

/** The summary under a step's name: its fields' labels, shortened. */
export function resumoDoPasso(p: Passo): string {
  const nomes = p.campos.slice(0, 3).map((c) => rotuloDoCampo(c));
  return p.campos.length > 3 ? `${nomes.join(', ')}…` : nomes.join(', ');
}

/** Numbered foldable steps; while one is edited the others hide. */
export function ListaPassos(props: PropsLista) {
  const [editando, setEditandoId] = useState<string | null>(null);
  const mudar = (id: string | null) => {
    setEditandoId(id);
    props.aoEditar?.(id);
  };
  return (
    <ol class="passos">
      {props.passos.map((p, i) =>
        editando !== null && editando !== p.id ? null : (
          <LinhaPasso
            key={p.id}
            numero={i + 1}
            passo={p}
            props={props}
            editando={editando === p.id}
            setEditando={(v) => mudar(v ? p.id : null)}
          />
        ),
      )}
    </ol>
  );
}

/**
 * One step of another record (e.g. the ticket terms): its stored texts, a save
 * function for the whole object, the optional terms field and whether editing
 * is allowed.
 */
export function PassoUnico({
  passo,
  guardados,
  salvar,
  termos,
  editavel,
  nomeBot,
}: {
  passo: Passo;
  guardados: Record<string, string>;
  salvar: (campos: Record<string, string>) => Promise<void>;
  termos?: CampoTermos | undefined;
  editavel: boolean;
  nomeBot: string;
}) {
  return (
    <ListaPassos
      passos={[passo]}
      guardados={() => guardados}
      nomeBot={nomeBot}
      salvar={(_p, campos) => salvar(campos)}
      termos={termos}
      editavel={editavel}
      textos={TEXTOS_UNICO}
    />
  );
}
