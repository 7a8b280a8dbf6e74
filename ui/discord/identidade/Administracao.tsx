import { useState } from 'preact/hooks';
import {
  api,
  chaves,
  ehDono,
  inicial,
  obter,
  useConsulta,
  type Perfil,
  type PropsPagina,
} from '../../core';
import { Cabecalho, Carregando, LinhaStatus, Secao, useAcao } from '../../kit';
import { caminhoBot, consultaConfianca } from './consultas';
import { idDiscordValido, lerPessoas, soDigitos, type Pessoa } from './regras';
import './identidade.css';

/** A person's picture, or the first letter of the name (or "?"). */
export function AvatarPessoa({
  pessoa,
}: {
  pessoa: { username: string | null; avatar_url: string | null };
}) {
  return pessoa.avatar_url ? (
    <img class="identidade-avatar" src={pessoa.avatar_url} alt="" />
  ) : (
    <span class="identidade-avatar" aria-hidden="true">
      {pessoa.username ? inicial(pessoa.username) : '?'}
    </span>
  );
}

export function Administracao(props: PropsPagina) {
  const { assinatura: registro, pagina } = props;
  const dono = ehDono(registro);
  const eu = obter<Perfil>(chaves.eu);
  return (
    <div class="pagina identidade-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Quem mexe neste painel com você. O dono pode tudo."
      />
      {dono && eu ? (
        <Secao rotulo="Dono">
          <div class="identidade-pessoa">
            <AvatarPessoa pessoa={{ username: eu.username, avatar_url: eu.avatar_url }} />
            <div class="identidade-pessoa-texto">
              <strong>
                {eu.username} <span class="identidade-selo">DONO</span>
              </strong>
              <span class="dica">Pode tudo, inclusive transferir e excluir o bot.</span>
            </div>
          </div>
        </Secao>
      ) : null}
      <SecaoConfianca {...props} />
    </div>
  );
}

function SecaoConfianca({ assinatura: registro, recarregar }: PropsPagina) {
  const id = registro.assinatura.id;
  const dono = ehDono(registro);
  const lido = useConsulta(consultaConfianca, [id]);
  const acao = useAcao();
  const [novo, setNovo] = useState('');
  const [removendo, setRemovendo] = useState<string | null>(null);
  const pessoas = lido.dados === undefined ? null : lerPessoas(lido.dados);

  const mudar = (fazer: () => Promise<unknown>, sucesso: string) =>
    acao.rodar(async () => {
      await fazer();
      await lido.recarregar();
      await recarregar();
    }, sucesso);

  const adicionar = async () => {
    const ok = await mudar(
      () => api('POST', caminhoBot(id, 'confianca'), { discord_id: novo }),
      'Adicionado.',
    );
    if (ok) setNovo('');
  };

  const remover = async (p: Pessoa) => {
    const ok = await mudar(
      () => api('DELETE', caminhoBot(id, `confianca/${encodeURIComponent(p.id)}`)),
      'Removido.',
    );
    if (ok) setRemovendo(null);
  };

  return (
    <Secao
      rotulo="Usuários de confiança"
      descricao="Quem estiver aqui gerencia o bot junto com você — sem poder excluir nem transferir."
      guia="secao-confianca"
    >
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {pessoas === null ? (
        <Carregando />
      ) : pessoas.length === 0 ? (
        <p class="identidade-vazio">Ninguém ainda</p>
      ) : (
        <ul class="identidade-lista" aria-label="Usuários de confiança">
          {pessoas.map((p) => (
            <li key={p.id} class="identidade-pessoa">
              <AvatarPessoa pessoa={p} />
              <div class="identidade-pessoa-texto">
                <strong>{p.username ?? 'Ainda não entrou na Kora'}</strong>
                <code class="selecionavel">{p.discord_id}</code>
              </div>
              {dono ? (
                removendo === p.id ? (
                  <span class="identidade-acoes">
                    <button
                      type="button"
                      class="botao botao-perigo"
                      disabled={acao.ocupado}
                      onClick={() => void remover(p)}
                    >
                      Remover
                    </button>
                    <button type="button" class="botao" onClick={() => setRemovendo(null)}>
                      Cancelar
                    </button>
                  </span>
                ) : (
                  <button
                    type="button"
                    class="botao"
                    aria-label={`Remover ${p.username ?? p.discord_id}`}
                    onClick={() => setRemovendo(p.id)}
                  >
                    Remover
                  </button>
                )
              ) : null}
            </li>
          ))}
        </ul>
      )}
      {dono ? (
        <div class="identidade-adicionar">
          <label for="id-confianca">ID do Discord da pessoa</label>
          <div class="identidade-acoes">
            <input
              id="id-confianca"
              class="campo"
              inputMode="numeric"
              value={novo}
              onInput={(e) => {
                const limpo = soDigitos(e.currentTarget.value);
                e.currentTarget.value = limpo;
                setNovo(limpo);
              }}
            />
            <button
              type="button"
              class="botao botao-primario"
              disabled={!idDiscordValido(novo) || acao.ocupado}
              onClick={() => void adicionar()}
            >
              Adicionar
            </button>
          </div>
          <p class="dica">
            No Discord, ligue o Modo desenvolvedor (Configurações › Avançado) e use botão direito ›
            Copiar ID.
          </p>
        </div>
      ) : null}
    </Secao>
  );
}
