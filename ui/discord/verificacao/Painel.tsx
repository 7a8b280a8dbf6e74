import { Pencil } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { api, type PropsPagina } from '../../core';
import {
  Cabecalho,
  CampoLinha,
  Carregando,
  LinhaStatus,
  Pilula,
  tempoRelativo,
  texto,
  useAcao,
} from '../../kit';
import {
  BotaoPublicar,
  CampoCor,
  CampoImagem,
  CampoTexto,
  SeletorCanal,
  SeletorEmoji,
  useCanais,
} from '../mensagem';
import { Passo } from '../tickets/EditorPublico';
import { passosVerificacao, primeiroPassoPendente, type PassoVerificacao } from './checklist';
import { useCopiaVerificacao } from './copia';
import { Portao } from './Portao';
import { emojiDoBotao, PreviaPainel } from './PreviaPainel';
import { PADROES } from './regras';
import { caminhoOauth, salvarVerificacao } from './salvar';
import './verificacao.css';

/** The verification panel: its state and preview, the editor, publishing. */
export function PainelVerificacao({ assinatura: registro, abrirPagina, nomeBot }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const c = useCopiaVerificacao(assinatura);
  const acao = useAcao();
  const [portao, setPortao] = useState<PassoVerificacao | null>(null);
  const [editando, setEditando] = useState(false);
  // The channel is the screen's choice, used when publishing (not part of the settings saved).
  const [canalEscolhido, setCanal] = useState<string | null>(null);
  const canais = useCanais(assinatura);
  const id = useId();
  const v = c.valor;
  const s = c.servico;
  if (!v || !s) return <Carregando />;
  const publicadoEm = texto(s.panel_published_at) ?? null;
  const canalPublicado = texto(s.panel_channel_id) ?? null;
  const canal = canalEscolhido ?? canalPublicado ?? '';

  const publicar = (alvo: string) => {
    const falta = primeiroPassoPendente(passosVerificacao(s, registro), 4);
    if (falta) return setPortao(falta);
    if (!alvo) return acao.falhar('Escolha o canal no passo 1.');
    setCanal(alvo);
    const mesmo = publicadoEm !== null && canalPublicado === alvo;
    return acao.rodar(
      async () => {
        if (c.mudou) c.salvo(await salvarVerificacao(assinatura, v));
        const r = await api('POST', caminhoOauth(assinatura, '/painel/publicar'), {
          channel_id: alvo,
        });
        c.salvo(r);
      },
      mesmo ? 'Painel atualizado no Discord.' : 'Painel publicado no Discord.',
    );
  };

  const mesmoCanal = publicadoEm !== null && canalPublicado === canal && canal !== '';
  const nomeDoCanal = canais?.find((x) => x.id === canal)?.nome ?? null;
  const publicarBotao = (
    <BotaoPublicar
      publicado={publicadoEm !== null}
      canal={canal || null}
      aoPublicar={publicar}
      ocupado={acao.ocupado}
      assinatura={assinatura}
    />
  );
  const previa = (
    <PreviaPainel
      v={v}
      canal={nomeDoCanal}
      nomeBot={nomeBot}
      aoOrdenar={editando ? (ordem) => c.mudar({ panel_order: ordem }) : undefined}
    />
  );
  return (
    <div class="pagina vf-pagina">
      <Cabecalho
        titulo="Painel"
        descricao="A mensagem com o botão que o membro clica pra se verificar."
      />
      {editando ? (
        <div class="mensagem-painel editando" data-guia="editor-painel-verificacao">
          <button
            type="button"
            class="link"
            onClick={() => {
              c.desfazer();
              acao.limpar();
              setEditando(false);
            }}
          >
            Voltar pra prévia (sem salvar)
          </button>
          <div class="mensagem-painel-colunas">
            <div class="mensagem-painel-form">
              <Passo n={1} titulo="Onde fica">
                <CampoLinha
                  rotulo="Canal do painel"
                  para={`${id}-canal`}
                  dica="O canal de entrada do servidor, onde quem chega vê o botão de verificar."
                >
                  <SeletorCanal
                    id={`${id}-canal`}
                    rotulo="Canal do painel"
                    vazio="Escolha o canal"
                    assinatura={assinatura}
                    valor={canal}
                    aoMudar={setCanal}
                  />
                </CampoLinha>
              </Passo>
              <Passo n={2} titulo="Texto">
                <div class="linha-campos">
                  <SeletorEmoji
                    rotulo="Emoji do título"
                    valor={texto(v.panel_emoji) ?? null}
                    assinatura={assinatura}
                    aoEscolher={(t) => c.mudar({ panel_emoji: t === '' ? null : t })}
                  />
                  <input
                    class="campo"
                    type="text"
                    aria-label="Título"
                    maxLength={100}
                    placeholder={PADROES.titulo}
                    value={texto(v.panel_title) ?? ''}
                    onInput={(e) => c.mudar({ panel_title: e.currentTarget.value })}
                  />
                  <CampoCor
                    rotulo="Cor da faixa"
                    valor={texto(v.panel_color) || PADROES.cor}
                    aoMudar={(cor) => c.mudar({ panel_color: cor.toUpperCase() })}
                  />
                </div>
                <CampoTexto
                  rotulo="Descrição"
                  valor={texto(v.panel_description) ?? ''}
                  maximo={1000}
                  alturaMinima={140}
                  aoMudar={(t) => c.mudar({ panel_description: t })}
                />
                {(texto(v.panel_description) ?? '').trim() === '' ? (
                  <p class="tk-sub">Vazio, sai o padrão: “{PADROES.descricao}”</p>
                ) : null}
              </Passo>
              <Passo n={3} titulo="Imagens" opcional>
                <span class="campo-rotulo">Imagem grande</span>
                <CampoImagem
                  rotulo="Imagem grande"
                  valor={texto(v.panel_image_url) ?? ''}
                  assinatura={assinatura}
                  aoMudar={(u) => c.mudar({ panel_image_url: u.trim() === '' ? null : u })}
                />
                <span class="campo-rotulo">Imagem pequena (canto)</span>
                <CampoImagem
                  rotulo="Imagem pequena (canto)"
                  valor={texto(v.panel_thumbnail_url) ?? ''}
                  assinatura={assinatura}
                  aoMudar={(u) => c.mudar({ panel_thumbnail_url: u.trim() === '' ? null : u })}
                />
              </Passo>
              <Passo n={4} titulo="Botão">
                <div class="linha-campos">
                  <input
                    class="campo"
                    type="text"
                    aria-label="Texto do botão"
                    maxLength={80}
                    placeholder={PADROES.botao}
                    value={texto(v.button_label) ?? ''}
                    onInput={(e) => c.mudar({ button_label: e.currentTarget.value })}
                  />
                  <SeletorEmoji
                    rotulo="Emoji do botão"
                    valor={emojiDoBotao(v.button_emoji)}
                    assinatura={assinatura}
                    aoEscolher={(t) => c.mudar({ button_emoji: t === '' ? 'none' : t })}
                  />
                </div>
                <p class="tk-sub">
                  É um botão de link: leva pra página oficial do Discord, então fica sempre cinza.
                </p>
              </Passo>
            </div>
            <div class="mensagem-painel-previa">
              <h3 class="passo-titulo">Prévia</h3>
              {previa}
            </div>
          </div>
          <div class="barra-painel">
            {publicadoEm ? (
              <span class="barra-painel-nota">Publicado {tempoRelativo(publicadoEm)}</span>
            ) : null}
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado || !c.mudou}
              onClick={() =>
                void acao.rodar(
                  async () => c.salvo(await salvarVerificacao(assinatura, v)),
                  'Painel salvo. Clique em Publicar pra mudar no Discord.',
                )
              }
            >
              Salvar
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado || canal === ''}
              title={canal === '' ? 'Escolha o canal no passo 1' : undefined}
              onClick={() => void publicar(canal)}
            >
              {acao.ocupado ? 'Publicando…' : mesmoCanal ? 'Atualizar no Discord' : 'Publicar'}
            </button>
          </div>
        </div>
      ) : (
        <>
          <div class="vf-acoes-lista">
            <Pilula tom={publicadoEm ? 'ok' : 'atencao'}>
              {publicadoEm ? `publicado ${tempoRelativo(publicadoEm)}` : 'ainda não publicado'}
            </Pilula>
            {c.mudou ? <span class="tk-sub">tem mudança não salva</span> : null}
            {publicarBotao}
            <button
              type="button"
              class="botao"
              onClick={() => {
                acao.limpar();
                setEditando(true);
              }}
            >
              <Pencil size={16} strokeWidth={1.8} aria-hidden="true" /> Editar o painel
            </button>
          </div>
          {previa}
        </>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {portao ? (
        <Portao passo={portao} aoFechar={() => setPortao(null)} abrirPagina={abrirPagina} />
      ) : null}
    </div>
  );
}
