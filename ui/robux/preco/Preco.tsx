import { Coins } from 'lucide-preact';
import { useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, LinhaStatus, Secao, useAcao } from '../../kit';
import { consultaGrupoRobux, consultaPrecosRobux } from '../consultas';
import { CaixaNumero } from './CaixaNumero';
import {
  CAMPO_PARADO,
  CAMPO_PRECO,
  CAMPO_PRECO_GAMEPASS,
  CAMPO_PRECO_GRUPO,
  CAMPOS_GRUPO,
  CAMPOS_LIMITES_GRUPO,
  CAMPOS_QUANTO,
  CAMPOS_SETTINGS,
} from './campos';
import { salvarPrecos, TEXTO_SALVO } from './salvar';
import { useCaixas } from './useCaixas';
import '../robux.css';

const SEMPRE = { fresco: 0 };

/** "Preço e limites": the price of 1,000 Robux, purchase limits, idle carts and the group's limits. */
export function Preco({ assinatura, secao, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const settings = useConsulta(consultaPrecosRobux, [a], SEMPRE);
  const grupo = useConsulta(consultaGrupoRobux, [a], SEMPRE);
  const caixas = useCaixas(CAMPOS_SETTINGS, settings.dados);
  const caixasGrupo = useCaixas(CAMPOS_GRUPO, grupo.dados);
  const acao = useAcao();
  const comGrupo = grupo.dados !== undefined;

  const salvar = () =>
    void acao.rodar(async () => {
      const d = await salvarPrecos(
        a,
        settings.dados,
        grupo.dados,
        caixas.textos,
        comGrupo ? caixasGrupo.textos : null,
      );
      if (d.tipo !== 'salvo') throw new Error(d.texto);
    }, TEXTO_SALVO);

  const caixa = (c: (typeof CAMPOS_SETTINGS)[number], t: typeof caixas) => (
    <CaixaNumero key={c.campo} campo={c} valor={t.textos[c.campo] ?? ''} aoMudar={t.mudar} />
  );

  return (
    <div class="tela-robux" data-guia="tela-preco">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Preço e limites"
        icone={Coins}
        descricao="Quanto custa e quanto cada cliente pode comprar. Zero ou vazio = sem limite."
      />
      <LinhaStatus erro={settings.dados === undefined ? settings.erro : null} />
      <Secao rotulo="Preço" descricao="O preço de 1.000 Robux. O bot calcula o resto.">
        {caixa(CAMPO_PRECO, caixas)}
        {caixa(CAMPO_PRECO_GAMEPASS, caixas)}
        {comGrupo ? caixa(CAMPO_PRECO_GRUPO, caixasGrupo) : null}
      </Secao>
      <Secao rotulo="Quanto o cliente pode comprar">
        {CAMPOS_QUANTO.map((c) => caixa(c, caixas))}
      </Secao>
      <Secao rotulo="Carrinho parado">{caixa(CAMPO_PARADO, caixas)}</Secao>
      {comGrupo ? (
        <Secao
          rotulo="Limites da venda pelo grupo"
          descricao="Acima disso o cliente paga normal e a entrega espera você liberar no Entreguei."
        >
          {CAMPOS_LIMITES_GRUPO.map((c) => caixa(c, caixasGrupo))}
        </Secao>
      ) : null}
      <div class="robux-acoes">
        <button
          type="button"
          class="botao botao-primario"
          data-guia="salvar-precos"
          // Until the record is read a save would send blanks over the stored prices.
          disabled={acao.ocupado || settings.dados === undefined}
          aria-busy={acao.ocupado}
          onClick={salvar}
        >
          {acao.ocupado ? 'Salvando…' : 'Salvar'}
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}
