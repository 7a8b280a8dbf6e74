/**
 * The blocked-banks row shown on the payment page, and its dialog: PIX from a
 * ticked bank is refunded by the bot and the order cancelled.
 */
import { useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import { Dialogo, LinhaStatus, useAcao } from '../../kit';
import {
  contadorBloqueados,
  mesmoConjunto,
  textoBloqueados,
  type BancosBloqueados as Dados,
} from './automacoes';
import { consultaBancosBloqueados, salvarBancosBloqueados } from './consultas';
import './automacoes.css';

export function BancosBloqueados({ assinatura: registro }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const bancos = useConsulta(consultaBancosBloqueados, [assinatura]);
  const [aberto, setAberto] = useState(false);
  const texto = bancos.dados
    ? textoBloqueados(bancos.dados)
    : bancos.erro
      ? 'Não deu pra carregar. Abra de novo daqui a pouco.'
      : 'Carregando…';
  return (
    <div class="secao bancos-bloqueados" data-guia="bancos-bloqueados">
      <div class="secao-quadro">
        <div class="linha-bancos">
          <div class="linha-bancos-texto">
            <span class="linha-bancos-rotulo">Bancos bloqueados</span>
            <span class="linha-bancos-valor">{texto}</span>
          </div>
          <button
            type="button"
            class="botao"
            disabled={!bancos.dados}
            onClick={() => setAberto(true)}
          >
            Escolher bancos
          </button>
        </div>
      </div>
      {aberto && bancos.dados ? (
        <DialogoBancos
          assinatura={assinatura}
          dados={bancos.dados}
          aoFechar={() => setAberto(false)}
        />
      ) : null}
    </div>
  );
}

function DialogoBancos({
  assinatura,
  dados,
  aoFechar,
}: {
  assinatura: string;
  dados: Dados;
  aoFechar: () => void;
}) {
  // Unsaved ticks live only here: closing the dialog drops them.
  const [marcados, setMarcados] = useState<string[]>(dados.bloqueados);
  const acao = useAcao();
  const mudou = !mesmoConjunto(marcados, dados.bloqueados);
  const alternar = (ispb: string, sim: boolean) =>
    setMarcados(sim ? [...marcados, ispb] : marcados.filter((x) => x !== ispb));
  return (
    <Dialogo
      titulo="Bancos bloqueados"
      aoFechar={aoFechar}
      classe="dialogo-bancos"
      rodape={
        <>
          <span class="bancos-contador" aria-live="polite">
            {contadorBloqueados(new Set(marcados).size)}
          </span>
          <button
            type="button"
            class="botao botao-primario"
            disabled={!mudou || acao.ocupado}
            aria-busy={acao.ocupado}
            onClick={() =>
              void acao.rodar(
                () => salvarBancosBloqueados(assinatura, marcados),
                'Bancos bloqueados salvos. O bot passa a usar em até 1 minuto.',
              )
            }
          >
            Salvar
          </button>
        </>
      }
    >
      <p>
        PIX vindo de um banco marcado é devolvido sozinho e o pedido cancela — o comprador vê o
        motivo e a equipe recebe o aviso. Funciona com <strong>Mercado Pago</strong> e{' '}
        <strong>Efí</strong> (os outros bancos não dizem de onde veio o PIX).
      </p>
      <ul class="lista-bancos">
        {dados.catalogo.map((b) => (
          <li key={b.ispb}>
            <label class="banco-opcao">
              <input
                type="checkbox"
                checked={marcados.includes(b.ispb)}
                onChange={(e) => alternar(b.ispb, e.currentTarget.checked)}
              />
              <span>{b.nome}</span>
            </label>
          </li>
        ))}
      </ul>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Dialogo>
  );
}
