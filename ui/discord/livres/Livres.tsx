/**
 * "Mensagens livres": the bot's library of standalone messages (from the source
 * its systems choose), the "Nova mensagem" dialog and the editor of one message.
 */
import { useState } from 'preact/hooks';
import { sistemasDe, useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  Dialogo,
  FalhaCarregar,
  LinhaStatus,
  tempoRelativo,
  useAcao,
} from '../../kit';
import { nomeCanal, useCanais } from '../mensagem/SeletorCanal';
import { CONSULTA_DA_FONTE } from './consultas';
import { EditorLivre } from './EditorLivre';
import { relerBiblioteca, salvarLivre } from './escritas';
import { COR_LIVRE, fonteDe, novaMensagem, type MensagemLivre } from './livres';
import './livres.css';

export function Livres({ assinatura: registro, nomeBot }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const fonte = fonteDe(sistemasDe(registro));
  const lista = useConsulta(CONSULTA_DA_FONTE[fonte], [assinatura]);
  const canais = useCanais(assinatura);
  const acao = useAcao();
  const [editando, setEditando] = useState<MensagemLivre | null>(null);
  const [criando, setCriando] = useState(false);

  if (editando) {
    return (
      <EditorLivre
        key={editando.id ?? ''}
        fonte={fonte}
        assinatura={assinatura}
        nomeBot={nomeBot}
        mensagem={editando}
        aoVoltar={(aviso) => {
          setEditando(null);
          void lista.recarregar();
          if (aviso) void acao.rodar(() => Promise.resolve(), aviso);
        }}
      />
    );
  }

  const mensagens = lista.dados?.mensagens;
  return (
    <div class="pagina livres">
      <Cabecalho
        titulo="Mensagens livres"
        descricao="Regras, avisos, como comprar: qualquer mensagem sua."
      >
        <button
          type="button"
          class="botao botao-primario"
          data-guia="nova-mensagem"
          onClick={() => setCriando(true)}
        >
          + Nova mensagem
        </button>
      </Cabecalho>
      {mensagens === undefined ? (
        lista.erro ? (
          <FalhaCarregar detalhe={lista.erro} aoTentar={() => void lista.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : mensagens.length === 0 ? (
        <div class="livres-vazio">
          <p class="livres-vazio-titulo">Nenhuma mensagem ainda</p>
          <p>
            Regras da loja, boas-vindas, aviso de manutenção… crie e publique em qualquer canal.
          </p>
        </div>
      ) : (
        <ul class="lista-livres" data-guia="lista-livres">
          {mensagens.map((m) => (
            <li key={m.id ?? m.nome}>
              <button
                type="button"
                class="linha-livre"
                onClick={() => {
                  acao.limpar();
                  setEditando(m);
                }}
              >
                <span
                  class="livre-ponto"
                  aria-hidden="true"
                  style={{ background: m.cor || COR_LIVRE }}
                />
                <span class="livre-textos">
                  <span class="livre-nome">{m.nome}</span>
                  <span class="livre-estado">
                    {m.publicadaEm
                      ? `em ${nomeCanal(m.canalId, canais)} · publicada ${tempoRelativo(m.publicadaEm)}`
                      : 'ainda não publicada'}
                  </span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {criando ? (
        <NovaMensagem
          aoFechar={() => setCriando(false)}
          aoCriar={async (nome) => {
            const antes = lista.dados ?? (await relerBiblioteca(fonte, assinatura));
            const { mensagem } = await salvarLivre(fonte, assinatura, novaMensagem(nome), antes);
            if (!mensagem) throw new Error('A mensagem foi criada, mas não apareceu na lista.');
            setCriando(false);
            setEditando(mensagem);
          }}
        />
      ) : null}
    </div>
  );
}

function NovaMensagem({
  aoFechar,
  aoCriar,
}: {
  aoFechar: () => void;
  aoCriar: (nome: string) => Promise<void>;
}) {
  const [nome, setNome] = useState('');
  const acao = useAcao();
  const vazio = nome.trim() === '';
  const criar = () => {
    if (vazio) return;
    void acao.rodar(() => aoCriar(nome.trim()));
  };
  return (
    <Dialogo
      titulo="Nova mensagem"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={vazio || acao.ocupado}
            aria-busy={acao.ocupado}
            onClick={criar}
          >
            {acao.ocupado ? 'Criando…' : 'Criar e editar'}
          </button>
        </>
      }
    >
      <form
        class="campo-automacao"
        onSubmit={(e) => {
          e.preventDefault();
          criar();
        }}
      >
        <label class="campo-rotulo" for="nova-mensagem-nome">
          Nome da mensagem
        </label>
        <input
          id="nova-mensagem-nome"
          class="campo"
          type="text"
          maxLength={80}
          placeholder="Ex.: Regras da loja"
          value={nome}
          data-autofoco
          onInput={(e) => setNome(e.currentTarget.value)}
        />
        <p class="campo-dica">Só você vê. Ajuda a achar ela depois.</p>
      </form>
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
