import { MessagesSquare } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { PropsPagina } from '../../core';
import { Cabecalho, Dialogo, LinhaStatus } from '../../kit';
import { ListaPassos } from './Passos';
import { passo, PARTES_LOJA, type ParteMensagens } from './passos';
import { contagemDaParte, type TextosCompra } from './regras';
import { useTextos } from './useTextos';

/** "{n} mensagens" and, once the texts are read, the edited count or "texto padrão". */
export function resumoDaParte(parte: ParteMensagens, textos: TextosCompra | null): string {
  const n = parte.passos.length;
  const base = `${n} ${n === 1 ? 'mensagem' : 'mensagens'}`;
  if (!textos) return base;
  const k = contagemDaParte(parte, textos);
  return k === 0 ? `${base} · texto padrão` : `${base} · ${k} ${k === 1 ? 'editada' : 'editadas'}`;
}

/** The store's purchase texts, one tile per part, each opening a wide window of its steps. */
export function Mensagens({ assinatura, secao, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const t = useTextos(a, 'loja');
  const [aberta, setAberta] = useState<ParteMensagens | null>(null);
  return (
    <div class="tela-mensagens" data-guia="tela-mensagens">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Mensagens"
        icone={MessagesSquare}
        descricao="Tudo que o cliente lê, separado por parte da compra. Clique numa parte pra ver e editar."
      />
      <LinhaStatus erro={t.erro} sucesso={null} />
      <ul class="partes-mensagens">
        {PARTES_LOJA.map((parte) => (
          <li key={parte.id}>
            <button
              type="button"
              class="parte-mensagens"
              data-guia={`parte-${parte.id}`}
              onClick={() => setAberta(parte)}
            >
              <span class="parte-nome">{parte.nome}</span>
              <span class="parte-resumo">{parte.resumo}</span>
              <span class="parte-contagem">{resumoDaParte(parte, t.textos)}</span>
            </button>
          </li>
        ))}
      </ul>
      {aberta ? (
        <Dialogo titulo={aberta.nome} classe="janela-parte" aoFechar={() => setAberta(null)}>
          <p class="janela-parte-resumo">
            {aberta.resumo} Abra uma pra ver; o lápis edita. Vazio = texto padrão.
          </p>
          <ListaPassos
            passos={aberta.passos.map(passo)}
            guardados={t.guardados}
            nomeBot={nomeBot}
            salvar={t.salvar}
            editavel
          />
        </Dialogo>
      ) : null}
    </div>
  );
}
