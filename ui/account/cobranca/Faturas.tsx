import { useState } from 'preact/hooks';
import { useConsulta } from '../../core';
import { data, dinheiro, Dialogo, Figura, LinhaStatus, Pilula, Secao } from '../../kit';
import { consultaFaturas } from './consultas';
import { figurasFaturas, pagavel, statusFatura, type Fatura } from './faturas';
import { PassoPix } from './PassoPix';
import { useVigiaPagamento } from './vigia';
import './cobranca.css';

/** The account's payments: this year's figures, the history and "Pagar" for open PIX. */
export function Faturas() {
  const { dados, erro, recarregar } = useConsulta(consultaFaturas, []);
  const [pagando, setPagando] = useState<Fatura | null>(null);
  const figuras = dados ? figurasFaturas(dados, new Date()) : null;

  return (
    <div class="faturas" data-guia="conta-pagamentos">
      <div class="faturas-figuras">
        <p class="faturas-figura">
          <Figura valor={figuras?.pagoNoAno} formatar={dinheiro} />
          <span>pago em {figuras?.ano ?? new Date().getFullYear()}</span>
        </p>
        <p class="faturas-figura">
          <Figura valor={figuras?.pagos} />
          <span>pagamentos</span>
        </p>
        <p class="faturas-figura">
          <Figura valor={figuras?.abertos} />
          <span>PIX em aberto</span>
        </p>
      </div>
      <LinhaStatus erro={erro} />
      <Secao rotulo="Histórico" guia="faturas-historico">
        {dados && dados.length === 0 ? <p class="faturas-vazio">Nenhum pagamento ainda.</p> : null}
        {dados && dados.length > 0 ? (
          <ul class="faturas-lista">
            {dados.map((f) => {
              const s = statusFatura(f.status);
              return (
                <li key={f.id} class="fatura" data-guia="fatura">
                  <div class="fatura-texto">
                    <p class="fatura-bot">{f.nome_bot ?? ''}</p>
                    <p class="fatura-descricao">
                      {f.descricao ?? ''} · {data(f.created_at)}
                    </p>
                  </div>
                  <Pilula tom={s.tom === 'simples' ? 'neutro' : s.tom}>{s.texto}</Pilula>
                  <span class="fatura-valor">
                    {typeof f.valor === 'number' ? dinheiro(f.valor) : '—'}
                  </span>
                  {pagavel(f) ? (
                    <button
                      type="button"
                      class="botao botao-primario"
                      data-guia="pagar-fatura"
                      onClick={() => setPagando(f)}
                    >
                      Pagar
                    </button>
                  ) : null}
                </li>
              );
            })}
          </ul>
        ) : null}
      </Secao>
      {pagando ? (
        <DialogoPagarFatura
          fatura={pagando}
          aoFechar={() => {
            setPagando(null);
            void recarregar();
          }}
        />
      ) : null}
    </div>
  );
}

/** An open invoice's PIX: no QR image and no countdown; "Gerar outro PIX" only closes. */
function DialogoPagarFatura({ fatura, aoFechar }: { fatura: Fatura; aoFechar: () => void }) {
  const pedido = {
    order_id: fatura.id,
    valor: typeof fatura.valor === 'number' ? fatura.valor : null,
    pix_qr_code: fatura.pix_qr_code ?? '',
  };
  const [estavel] = useState(pedido);
  const status = useVigiaPagamento(estavel);
  return (
    <Dialogo
      titulo={fatura.nome_bot || 'Bot sem nome'}
      aoFechar={aoFechar}
      classe="dialogo-cobranca"
    >
      <PassoPix
        pedido={estavel}
        status={status}
        validade={null}
        aoGerarOutro={aoFechar}
        pago={{
          titulo: 'Pagamento confirmado',
          texto: 'Já está valendo.',
          botao: { rotulo: 'Fechar', acao: aoFechar },
        }}
      />
    </Dialogo>
  );
}
