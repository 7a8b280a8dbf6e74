import { Server } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { api, guardar, obter, useConsulta, type PropsPagina } from '../../core';
import {
  Abas,
  Cabecalho,
  Carregando,
  Confirmar,
  LinhaStatus,
  PainelAba,
  Secao,
  membros,
  mensagemDeErro,
  texto,
  useAcao,
  useTemporizador,
} from '../../kit';
import { useCopiaVerificacao } from '../verificacao/copia';
import { consultaAjustesOauth } from '../verificacao/consultas';
import { PADROES } from '../verificacao/regras';
import { BarraMudancas } from '../verificacao/BarraMudancas';
import { caminhoOauth } from '../verificacao/salvar';
import { caminhoModelo, consultaModelo } from './consultas';
import { EditorCanais } from './EditorCanais';
import { EditorCargos } from './EditorCargos';
import { contarCanais, lerModelo, mesmoModelo, modeloInicial, type ModeloServidor } from './modelo';
import {
  fraseInterrompida,
  fraseResultado,
  montarServidor,
  terminou,
  textoProgresso,
  type Painel,
  type Progresso,
} from './montagem';
import './modelo.css';

type AbaModelo = 'servidor' | 'cargos';
type Dialogo = 'copiar' | 'montar' | null;

/**
 * "Servidor reserva": the template of the shop's server, edited in a Discord-like
 * view, and the build that recreates it in a new server.
 */
export function ServidorReserva({ assinatura: registro, abrirPagina }: PropsPagina) {
  const id = registro.assinatura.id;
  const leitura = useConsulta(consultaModelo, [id]);
  const ajustes = useCopiaVerificacao(id);
  const [rascunho, setRascunho] = useState<ModeloServidor | null>(null);
  const [aba, setAba] = useState<AbaModelo>('servidor');
  const [dialogo, setDialogo] = useState<Dialogo>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  const [progresso, setProgresso] = useState<Progresso | null>(null);
  const [resultado, setResultado] = useState<{ texto: string; ok: boolean } | null>(null);
  const acao = useAcao();
  const copia = useAcao();
  const montagem = useAcao();
  const temporizador = useTemporizador();
  const base = useId();

  if (leitura.dados === undefined) {
    return leitura.erro ? (
      <div class="pagina">
        <p role="alert">{leitura.erro}</p>
      </div>
    ) : (
      <Carregando />
    );
  }
  const guardado = lerModelo(membros(leitura.dados).modelo);
  const modelo = rascunho ?? guardado;
  const mudou = rascunho !== null && !mesmoModelo(rascunho, guardado);
  const s = ajustes.servico;
  const nomeGuild = (s ? texto(s.guild_name) : undefined) ?? registro.guild?.guild_name ?? null;
  const temServidor = (nomeGuild ?? '').trim() !== '' || Boolean(registro.guild?.guild_id);
  const servidor = (nomeGuild ?? '').trim() || 'seu servidor';
  const painel = {
    titulo: (s && texto(s.panel_title)?.trim()) || PADROES.titulo,
    descricao: (s && texto(s.panel_description)?.trim()) || PADROES.descricao,
    botao: (s && texto(s.button_label)?.trim()) || PADROES.botao,
    cor: (s && texto(s.panel_color)) || PADROES.cor,
  };

  const salvarAgora = async (m: ModeloServidor) => {
    const r = await api<unknown>('PUT', caminhoModelo(id), m);
    guardar(consultaModelo.chave(id), r);
    setRascunho(null);
  };

  const copiar = () =>
    copia.rodar(async () => {
      const r = membros(await api<unknown>('POST', caminhoModelo(id, '/copiar'), {}));
      const copiado = lerModelo(r.modelo);
      if (!copiado) throw new Error('Não deu pra ler o servidor agora.');
      setRascunho(copiado);
      const pulados = typeof r.pulados === 'number' && r.pulados > 0 ? r.pulados : 0;
      setAviso(
        `Copiado de ${servidor}. Confira e clique em Salvar.` +
          (pulados > 0 ? ` ${pulados} canal(is) de fórum ou mídia ficaram de fora.` : ''),
      );
    });

  const montar = async () => {
    setResultado(null);
    setDialogo(null);
    await montagem.rodar(async () => {
      if (mudou && rascunho) await salvarAgora(rascunho);
      setProgresso({ criados: 0, faltam: 0 });
      const r = await montarServidor({
        chamar: (pular) => api<unknown>('POST', caminhoModelo(id, '/montar'), { pular }),
        esperar: (ms) =>
          new Promise<void>((ok) => {
            temporizador.agendar(ok, ms);
          }),
        aoProgresso: setProgresso,
      });
      setProgresso(null);
      if (!terminou(r)) {
        setResultado({ texto: fraseInterrompida(r, servidor), ok: false });
        return;
      }
      await ajustes.recarregar();
      const atual = membros(obter(consultaAjustesOauth.chave(id)));
      const nome = texto(atual.guild_name)?.trim() || servidor;
      let p: Painel = null;
      if (r.canal_painel_id !== null && atual.enabled === true) {
        try {
          const resposta = await api<unknown>('POST', caminhoOauth(id, '/painel/publicar'), {
            channel_id: r.canal_painel_id,
          });
          ajustes.salvo(resposta);
          p = { publicado: true };
        } catch (e) {
          p = { publicado: false, erro: mensagemDeErro(e) };
        }
      }
      setResultado({ texto: fraseResultado(r, nome, p), ok: true });
    });
    setProgresso(null);
  };

  const textos = progresso ? textoProgresso(progresso) : null;

  return (
    <div class="pagina md-pagina">
      <Cabecalho
        titulo="Servidor reserva"
        icone={Server}
        descricao="Um modelo do seu servidor. Se ele cair, o bot monta um igual num servidor novo e puxa todo mundo de volta."
      />
      <LinhaStatus erro={acao.erro ?? copia.erro} sucesso={acao.sucesso} />
      {aviso ? (
        <p class="md-aviso" role="status">
          {aviso}
        </p>
      ) : null}

      {modelo === null ? (
        <div class="md-vazio" data-guia="modelo-vazio">
          <strong>Ainda não tem modelo</strong>
          <p>
            Copie a estrutura do servidor de agora ou comece com um modelo pronto e ajuste do seu
            jeito.
          </p>
          <div class="md-vazio-acoes">
            <button
              type="button"
              class="botao"
              disabled={!temServidor || copia.ocupado}
              onClick={() => void copiar()}
            >
              {copia.ocupado ? 'Copiando…' : `Copiar de ${servidor}`}
            </button>
            <button
              type="button"
              class="botao botao-primario"
              onClick={() => {
                setAviso(null);
                setRascunho(modeloInicial());
              }}
            >
              Começar do zero
            </button>
          </div>
        </div>
      ) : (
        <>
          <div class="md-abas-linha">
            <Abas
              rotulo="Modelo do servidor"
              base={base}
              atual={aba}
              aoEscolher={setAba}
              abas={[
                {
                  id: 'servidor',
                  rotulo: (
                    <>
                      Servidor <span class="md-contagem">{contarCanais(modelo)}</span>
                    </>
                  ),
                },
                {
                  id: 'cargos',
                  rotulo: (
                    <>
                      Cargos <span class="md-contagem">{modelo.cargos.length}</span>
                    </>
                  ),
                },
              ]}
            />
            <button
              type="button"
              class="botao"
              disabled={!temServidor || copia.ocupado}
              onClick={() => setDialogo('copiar')}
            >
              {copia.ocupado ? 'Copiando…' : `Copiar de ${servidor}`}
            </button>
          </div>
          {mudou ? (
            <div class="md-barra">
              <span class="md-barra-texto">Mudanças no modelo não salvas</span>
              <BarraMudancas
                acao={acao}
                aoDesfazer={() => {
                  setRascunho(null);
                  setAviso(null);
                }}
                aoSalvar={() => {
                  setAviso(null);
                  void acao.rodar(() => salvarAgora(modelo), 'Modelo salvo.');
                }}
              />
            </div>
          ) : null}
          <PainelAba base={base} id={aba}>
            {aba === 'servidor' ? (
              <EditorCanais
                modelo={modelo}
                mudar={setRascunho}
                servidor={servidor}
                painel={painel}
              />
            ) : (
              <EditorCargos modelo={modelo} mudar={setRascunho} />
            )}
          </PainelAba>
        </>
      )}

      <Secao rotulo="Meu servidor caiu" guia="modelo-caiu">
        <ol class="md-passos">
          <li>
            <strong>Crie um servidor vazio</strong> no Discord e convide o bot pra ele.
          </li>
          <li>
            <button
              type="button"
              class="botao botao-texto md-passo-link"
              onClick={() => abrirPagina('credenciais')}
            >
              Troque o servidor do bot
            </button>{' '}
            em Bot › Nome e credenciais, lá embaixo em Servidores.
          </li>
          <li>
            <strong>Clique em Montar servidor.</strong> O bot cria os cargos, categorias e canais do
            modelo e publica o painel de verificação.
          </li>
          <li>
            <button
              type="button"
              class="botao botao-texto md-passo-link"
              onClick={() => abrirPagina('verificacao-membros')}
            >
              Puxe todo mundo
            </button>{' '}
            em Verificação › Membros.
          </li>
        </ol>
        <div class="md-montar">
          <button
            type="button"
            class="botao botao-primario"
            data-guia="modelo-montar"
            disabled={modelo === null || montagem.ocupado}
            title={modelo === null ? 'Monte o modelo aqui em cima primeiro' : undefined}
            onClick={() => setDialogo('montar')}
          >
            Montar servidor
          </button>
        </div>
        {textos ? (
          <div class="md-progresso" role="status" data-guia="modelo-progresso">
            <strong>{textos.titulo}</strong>
            <p>{textos.detalhe}</p>
          </div>
        ) : null}
        {resultado ? (
          <p
            class={resultado.ok ? 'md-resultado' : 'md-resultado md-falha'}
            role={resultado.ok ? 'status' : 'alert'}
            data-guia="modelo-resultado"
          >
            {resultado.texto}
          </p>
        ) : null}
        <LinhaStatus erro={montagem.erro} />
      </Secao>

      {dialogo === 'copiar' ? (
        <Confirmar
          titulo={`Copiar de ${servidor}?`}
          rotuloConfirmar="Copiar"
          aoFechar={() => setDialogo(null)}
          aoConfirmar={() => {
            setDialogo(null);
            void copiar();
          }}
        >
          <p>
            O servidor passa a ter a estrutura deste modelo (cargos, categorias, canais). Só muda ao
            clicar em Salvar.
          </p>
        </Confirmar>
      ) : null}
      {dialogo === 'montar' ? (
        <Confirmar
          titulo="Montar o servidor"
          rotuloConfirmar="Montar agora"
          aoFechar={() => setDialogo(null)}
          aoConfirmar={() => void montar()}
        >
          <p>
            {`Vai criar em ${servidor} o que falta do modelo. Nada que já existe lá é apagado ou mudado. Se não for esse o servidor novo, troque antes em Bot › Nome e credenciais.`}
          </p>
        </Confirmar>
      ) : null}
    </div>
  );
}
