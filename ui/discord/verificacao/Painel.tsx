import { useState } from 'preact/hooks';
import { api, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  LinhaStatus,
  Pilula,
  tempoRelativo,
  texto,
  useAcao,
} from '../../kit';
import { BotaoPublicar } from '../mensagem';
import { passosVerificacao, primeiroPassoPendente, type PassoVerificacao } from './checklist';
import { useCopiaVerificacao } from './copia';
import { Portao } from './Portao';
import { PADROES } from './regras';
import { caminhoOauth, salvarVerificacao } from './salvar';
import './verificacao.css';

/** The verification panel: its state, publishing, and a plain preview. */
export function PainelVerificacao({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const c = useCopiaVerificacao(assinatura);
  const acao = useAcao();
  const [portao, setPortao] = useState<PassoVerificacao | null>(null);
  const v = c.valor;
  const s = c.servico;
  if (!v || !s) return <Carregando />;
  const publicadoEm = texto(s.panel_published_at) ?? null;
  const canalPublicado = texto(s.panel_channel_id) ?? null;

  const publicar = (canal: string) => {
    const falta = primeiroPassoPendente(passosVerificacao(s, registro), 4);
    if (falta) return setPortao(falta);
    if (!canal) return acao.falhar('Escolha o canal no passo 1.');
    const mesmo = publicadoEm !== null && canalPublicado === canal;
    return acao.rodar(
      async () => {
        if (c.mudou) c.salvo(await salvarVerificacao(assinatura, v));
        const r = await api('POST', caminhoOauth(assinatura, '/painel/publicar'), {
          channel_id: canal,
        });
        c.salvo(r);
      },
      mesmo ? 'Painel atualizado no Discord.' : 'Painel publicado no Discord.',
    );
  };

  const titulo = (texto(v.panel_title) ?? '').trim() || PADROES.titulo;
  const descricao = (texto(v.panel_description) ?? '').trim() || PADROES.descricao;
  return (
    <div class="pagina vf-pagina">
      <Cabecalho
        titulo="Painel"
        descricao="A mensagem com o botão que o membro clica pra se verificar."
      />
      <div class="vf-acoes-lista">
        <Pilula tom={publicadoEm ? 'ok' : 'atencao'}>
          {publicadoEm ? `publicado ${tempoRelativo(publicadoEm)}` : 'ainda não publicado'}
        </Pilula>
        {c.mudou ? <span class="tk-sub">tem mudança não salva</span> : null}
        <BotaoPublicar
          publicado={publicadoEm !== null}
          canal={canalPublicado}
          aoPublicar={publicar}
          ocupado={acao.ocupado}
          assinatura={assinatura}
        />
      </div>
      <div class="vf-pagina-previa" style={{ '--vf-cor': texto(v.panel_color) || PADROES.cor }}>
        <strong>{titulo}</strong>
        <p>{descricao}</p>
        <span class="vf-botao-link">{texto(v.button_label) || PADROES.botao}</span>
        <span class="tk-sub">{PADROES.rodape}</span>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {portao ? (
        <Portao passo={portao} aoFechar={() => setPortao(null)} abrirPagina={abrirPagina} />
      ) : null}
    </div>
  );
}
