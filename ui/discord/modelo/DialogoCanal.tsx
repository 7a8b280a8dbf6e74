import { useId, useState } from 'preact/hooks';
import { Dialogo, Interruptor } from '../../kit';
import {
  desligarSincronia,
  NOME_MAXIMO,
  nomeNoDiscord,
  TIPOS_CANAL,
  TOPICO_MAXIMO,
  type CanalModelo,
  type CategoriaModelo,
  type ModeloServidor,
} from './modelo';
import { QuemVe } from './QuemVe';

interface Props {
  modelo: ModeloServidor;
  /** The channel as it starts (a new one already carries its id and defaults). */
  inicial: CanalModelo;
  /** The category it sits in, if any. */
  categoria: CategoriaModelo | null;
  novo: boolean;
  aoConfirmar: (canal: CanalModelo) => void;
  aoApagar: () => void;
  aoFechar: () => void;
}

/**
 * Creating or editing a channel in two steps: type, name and topic; then the
 * category sync and who sees it. A blank name cannot go on.
 */
export function DialogoCanal({
  modelo,
  inicial,
  categoria,
  novo,
  aoConfirmar,
  aoApagar,
  aoFechar,
}: Props) {
  const [c, setC] = useState(inicial);
  const [passo, setPasso] = useState<1 | 2>(1);
  const id = useId();
  const nomeOk = c.nome.trim() !== '';
  const forum = c.tipo === 'forum';
  const rotuloTopico = forum ? 'Regras do fórum' : 'Tópico do canal';
  const final = (): CanalModelo => ({
    ...c,
    // Text-like channels are kept in the form Discord gives them; voice names as typed.
    nome: nomeNoDiscord(c.nome, c.tipo),
    topico: c.topico !== null && c.topico.trim() !== '' ? c.topico : null,
  });

  const rodape =
    passo === 1 ? (
      <>
        {!novo ? (
          <button type="button" class="botao botao-perigo md-apagar" onClick={aoApagar}>
            Apagar canal
          </button>
        ) : null}
        <button type="button" class="botao" onClick={aoFechar}>
          Cancelar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!nomeOk}
          onClick={() => setPasso(2)}
        >
          Próximo
        </button>
      </>
    ) : (
      <>
        <button type="button" class="botao" onClick={() => setPasso(1)}>
          Voltar
        </button>
        <button type="button" class="botao" onClick={aoFechar}>
          Cancelar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!nomeOk}
          onClick={() => aoConfirmar(final())}
        >
          {novo ? 'Criar canal' : 'Salvar'}
        </button>
      </>
    );

  return (
    <Dialogo
      titulo={novo ? 'Criar canal' : 'Editar canal'}
      aoFechar={aoFechar}
      classe="md-dialogo"
      rodape={rodape}
    >
      {passo === 1 ? (
        <div class="md-passo">
          <fieldset class="md-tipos">
            <legend class="md-rotulo">Tipo de canal</legend>
            {TIPOS_CANAL.map((t) => (
              <label key={t.tipo} class={t.tipo === c.tipo ? 'md-tipo escolhido' : 'md-tipo'}>
                <input
                  type="radio"
                  name={`${id}-tipo`}
                  checked={t.tipo === c.tipo}
                  onChange={() => setC({ ...c, tipo: t.tipo })}
                />
                <span class="md-tipo-nome">{t.nome}</span>
                <span class="md-dica">{t.dica}</span>
              </label>
            ))}
          </fieldset>
          <label class="md-campo">
            <span class="md-rotulo">Nome do canal</span>
            <input
              type="text"
              data-autofoco
              maxLength={NOME_MAXIMO}
              value={c.nome}
              onInput={(e) => setC({ ...c, nome: e.currentTarget.value })}
            />
          </label>
          <p class="md-dica" aria-live="polite">
            {`No Discord fica: ${nomeNoDiscord(c.nome, c.tipo)}`}
          </p>
          <label class="md-campo">
            <span class="md-rotulo">{rotuloTopico}</span>
            <textarea
              rows={3}
              maxLength={TOPICO_MAXIMO}
              value={c.topico ?? ''}
              onInput={(e) => setC({ ...c, topico: e.currentTarget.value })}
            />
          </label>
        </div>
      ) : (
        <div class="md-passo">
          {categoria ? (
            <div class="md-linha-interruptor">
              <span class="md-rotulo">{`Sincronizar com ${categoria.nome}`}</span>
              <Interruptor
                ligado={c.herda}
                rotulo={`Sincronizar com ${categoria.nome}`}
                guia="modelo-sincronizar"
                aoMudar={(ligado) =>
                  setC(ligado ? { ...c, herda: true } : desligarSincronia(c, categoria))
                }
              />
            </div>
          ) : null}
          {categoria && c.herda ? null : (
            <QuemVe
              modelo={modelo}
              cargos={c.cargos_que_veem}
              soLeitura={c.so_leitura}
              rotuloPrivado="Canal privado"
              aoMudar={(cargos, soLeitura) =>
                setC({ ...c, cargos_que_veem: cargos, so_leitura: soLeitura })
              }
            />
          )}
        </div>
      )}
    </Dialogo>
  );
}

interface PropsCategoria {
  modelo: ModeloServidor;
  inicial: CategoriaModelo;
  novo: boolean;
  aoConfirmar: (categoria: CategoriaModelo) => void;
  aoApagar: () => void;
  aoFechar: () => void;
}

/** The category dialog: its name, then whether it is private and who sees it. */
export function DialogoCategoria({
  modelo,
  inicial,
  novo,
  aoConfirmar,
  aoApagar,
  aoFechar,
}: PropsCategoria) {
  const [k, setK] = useState(inicial);
  const [passo, setPasso] = useState<1 | 2>(1);
  const nomeOk = k.nome.trim() !== '';
  const rodape =
    passo === 1 ? (
      <>
        {!novo ? (
          <button type="button" class="botao botao-perigo md-apagar" onClick={aoApagar}>
            Apagar categoria
          </button>
        ) : null}
        <button type="button" class="botao" onClick={aoFechar}>
          Cancelar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!nomeOk}
          onClick={() => setPasso(2)}
        >
          Próximo
        </button>
      </>
    ) : (
      <>
        <button type="button" class="botao" onClick={() => setPasso(1)}>
          Voltar
        </button>
        <button type="button" class="botao" onClick={aoFechar}>
          Cancelar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!nomeOk}
          onClick={() => aoConfirmar({ ...k, nome: k.nome.trim() })}
        >
          {novo ? 'Criar categoria' : 'Salvar'}
        </button>
      </>
    );
  return (
    <Dialogo
      titulo={novo ? 'Criar categoria' : 'Editar categoria'}
      aoFechar={aoFechar}
      classe="md-dialogo"
      rodape={rodape}
    >
      {passo === 1 ? (
        <div class="md-passo">
          <label class="md-campo">
            <span class="md-rotulo">Nome da categoria</span>
            <input
              type="text"
              data-autofoco
              maxLength={NOME_MAXIMO}
              value={k.nome}
              onInput={(e) => setK({ ...k, nome: e.currentTarget.value })}
            />
          </label>
        </div>
      ) : (
        <div class="md-passo">
          <QuemVe
            modelo={modelo}
            cargos={k.cargos_que_veem}
            soLeitura={k.so_leitura}
            rotuloPrivado="Categoria privada"
            dicaPrivado="Só os cargos escolhidos veem esta categoria e os canais sincronizados com ela."
            aoMudar={(cargos, soLeitura) =>
              setK({ ...k, cargos_que_veem: cargos, so_leitura: soLeitura })
            }
          />
        </div>
      )}
    </Dialogo>
  );
}
