import { api, useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, Carregando, Interruptor, LinhaStatus, Pilula, Secao, useAcao } from '../../kit';
import { caminhoBot, consultaComandos } from './consultas';
import { alternarComando, contagem, lerComandos } from './regras';
import './identidade.css';

/** The bot's slash commands, each switched on or off by the owner's team. */
export function Comandos({ assinatura: registro, pagina }: PropsPagina) {
  const id = registro.assinatura.id;
  const lido = useConsulta(consultaComandos, [id]);
  const acao = useAcao();
  const l = lido.dados === undefined ? null : lerComandos(lido.dados);
  const n = l ? contagem(l) : null;

  const alternar = (nome: string) => {
    if (!l) return;
    const ligando = l.desativados.includes(nome);
    void acao.rodar(
      async () => {
        await api('PUT', caminhoBot(id, 'comandos'), {
          desativados: alternarComando(l.desativados, nome),
        });
        await lido.recarregar();
      },
      ligando ? `/${nome} ligado.` : `/${nome} desligado. O bot aplica em até 1 minuto.`,
    );
  };

  return (
    <div class="pagina identidade-pagina">
      <Cabecalho
        titulo="Comandos"
        descricao="O que o bot responde no Discord. Desligue o que a sua loja não usa."
      >
        {n ? (
          <Pilula
            tom={n.ligados > 0 ? 'ok' : 'neutro'}
          >{`${n.ligados} de ${n.total} ligados`}</Pilula>
        ) : null}
      </Cabecalho>
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {l === null ? (
        <Carregando />
      ) : n?.total === 0 ? (
        <Secao rotulo={pagina.nome}>
          <p class="identidade-vazio">Este bot não tem comando pra desligar.</p>
        </Secao>
      ) : (
        l.grupos
          .filter((g) => g.comandos.length > 0)
          .map((g, i) => (
            <Secao key={`${i}-${g.grupo}`} rotulo={g.grupo}>
              <ul class="identidade-comandos">
                {g.comandos.map((c) => {
                  const desligado = l.desativados.includes(c.nome);
                  return (
                    <li
                      key={c.nome}
                      class={desligado ? 'identidade-comando desligado' : 'identidade-comando'}
                    >
                      <div class="identidade-comando-texto">
                        <code>/{c.nome}</code>
                        <span>{c.descricao}</span>
                        <span class="dica">
                          {c.admin ? 'só a equipe usa' : 'qualquer membro usa'}
                          {desligado ? ' · desligado' : ''}
                        </span>
                      </div>
                      <Interruptor
                        ligado={!desligado}
                        rotulo={`Comando /${c.nome} ligado`}
                        desabilitado={acao.ocupado}
                        aoMudar={() => alternar(c.nome)}
                      />
                    </li>
                  );
                })}
              </ul>
            </Secao>
          ))
      )}
    </div>
  );
}
